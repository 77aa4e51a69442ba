// SPDX-License-Identifier: MIT
// The digest against Qt's over every length around the block and padding edges, and over a
// picture-sized file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <random>
#include <vector>

#include "toolkit/rules/sha256.h"

namespace {

TEST(Sha256, AgreesWithQtOverEveryLengthAcrossThePaddingEdges) {
  std::mt19937 random(20);
  std::vector<std::uint8_t> bytes(750054);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 260; ++length) lengths.push_back(length);
  lengths.push_back(bytes.size());
  for (const std::size_t length : lengths) {
    SCOPED_TRACE(length);
    const toolkit::rules::Sha256Digest ours =
        toolkit::rules::sha256(std::span(bytes.data(), length));
    const QByteArray theirs = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(length)),
        QCryptographicHash::Sha256);
    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), 32), theirs);
  }
}

}  // namespace
