# SPDX-License-Identifier: MIT
# What the packages, the Windows version resources and the desktop metadata say of the
# program besides its version (project() in the top CMakeLists.txt).
set(QRGEN_RELEASE_DATE 2026-12-11)  # the day this version was released, YYYY-MM-DD
set(QRGEN_PRODUCT_NAME "二维码生成器")
set(QRGEN_PRODUCT_NAME_ENGLISH "QR Code Generator")
set(QRGEN_PUBLISHER "澄穹网络科技")
set(QRGEN_CONTACT "service@chengqiong.example")
set(QRGEN_HOMEPAGE "https://www.chengqiong.example/")
set(QRGEN_COPYRIGHT "Copyright (c) 2026 澄穹网络科技")
# The Windows packages' names: qrgen-<version>-win64.zip and qrgen-<version>-win64-setup.exe.
set(QRGEN_WINDOWS_PACKAGE qrgen-${PROJECT_VERSION}-win64)
