// SPDX-License-Identifier: MIT
// Compiled with GB18030 literals, as every text of the program.
#include "common/texts.h"

namespace qr::texts {

const char kWebViewName[] = "网页";
const char kPageUnreachable[] = "暂时无法打开推广页面";
const char kSymbolPictureName[] = "二维码图片";
const char kSymbolPictureDescription[] = "显示按“生成”得到的二维码";

const char kCopyPicture[] = "复制图片";
const char kSavePictureAs[] = "另存为…";
const char kOpenPictureFolder[] = "打开所在文件夹";

const char kSaveDialogTitle[] = "另存为";
const char kProposedPictureName[] = "二维码.png";
const char kPngPictures[] = "PNG 图片 (*.png)";
const char kBmpPictures[] = "BMP 图片 (*.bmp)";
const char kSvgPictures[] = "SVG 矢量图 (*.svg)";
const char kPdfDocuments[] = "PDF 文档 (*.pdf)";

const char kSaveFailedCaption[] = "保存失败";
const char kSaveFailed[] = "图片没有保存：";
const char kSaveFailedNoPermission[] = "没有在该位置写入文件的权限。";
const char kSaveFailedNoSpace[] = "磁盘空间不足。";
const char kSaveFailedOther[] = "写入文件时出错。";
const char kSaveFailedNotVector[] = "这张图片不能转为矢量图，只能存为 PNG 或 BMP 图片。";

}  // namespace qr::texts
