/* SPDX-License-Identifier: MIT */
/*
 * QRCodeWin32: turns a text into a QR code symbol and writes it as a BMP picture.
 *
 * Use: set the message and the settings in any order, then call QRSaveAsBMP. Settings stay
 * until they are set again, across any number of QRSaveAsBMP calls. A program that loads the
 * library at run time looks the seven functions up by these names; they have C linkage.
 *
 * Return values: every function returns nonzero on success and 0 on failure. After a 0, errno
 * says why (the values are listed with each function); after success errno is unspecified.
 * On Windows errno is that of msvcrt.dll, the C runtime the library links, with the values of
 * its <errno.h> (EMSGSIZE is 115 there); a caller on another C runtime does not see it. After
 * a failed file operation GetLastError() gives the Win32 error behind the errno value as well:
 * setting it is the last thing the function does. No C++ exception leaves the library: running
 * out of memory anywhere inside gives ENOMEM, anything unforeseen EIO.
 *
 * Thread safety: the library keeps one process-wide state and takes no locks. Call it from one
 * thread at a time; concurrent calls from several threads are undefined behaviour.
 *
 * State when the library has just been loaded:
 *   message          empty
 *   background       255, 255, 255 (white)      bar colour       0, 0, 0 (black)
 *   version          automatic                  level            L
 *   quiet zone       4 modules (always)
 *   minimum contrast 0.2                        module size      the largest
 *   colours          not inverted               picture size     500 x 500 pixels
 *
 * What a symbol holds: a message of ASCII bytes (all below 0x80) is encoded as it is, without an
 * ECI designator. Any other message is converted from GB18030 to UTF-8 and follows an ECI 26
 * (UTF-8) designator, which readers need to show Chinese text correctly. A byte that starts no
 * valid GB18030 sequence becomes the replacement character U+FFFD (3 bytes in the symbol) and
 * conversion resumes right after it: the symbol holds well-formed UTF-8 whatever the message,
 * every invalid byte leaves a visible mark, and QRSetMessage still takes the message (a message
 * near the capacity may then need a larger version, or no longer fit: EMSGSIZE). On Windows
 * without the GB18030 code page (54936; Wine lacks it) GBK (936) stands in; GB18030's four-byte
 * sequences are then invalid: each of their lead bytes becomes U+FFFD, their digits stay.
 *
 * Encoding: the data is split into numeric, alphanumeric and byte segments so that it takes the
 * fewest bits for each range of versions that share character-count widths (1-9, 10-26, 27-40),
 * and the smallest version that holds it at the chosen level is used. The level is never raised
 * above the one asked for. The mask pattern is chosen by the standard's penalty rules.
 */
#ifndef QRCODEWIN32_H
#define QRCODEWIN32_H

#if defined(_WIN32)
#define QRCODEWIN32_API /* exported through QRCodeWin32.def */
#elif defined(__GNUC__)
#define QRCODEWIN32_API __attribute__((visibility("default")))
#else
#define QRCODEWIN32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Sets the text of the next symbols.
 *
 * message: NUL-terminated bytes in the GB18030 code page (ASCII, GBK and the four-byte
 *          sequences), line breaks as the caller has them (CR LF from an edit box); null or ""
 *          gives an empty symbol of version 1. The bytes are copied: the caller keeps ownership
 *          and may free them on return.
 *
 * Returns nonzero when the message was taken. Returns 0, with errno EMSGSIZE, when it is longer
 * than any symbol can hold (more than 7089 bytes after conversion, the most a version 40-L
 * symbol holds even as digits), or with ENOMEM when memory runs out. After a 0 the old message
 * is gone too: QRSaveAsBMP fails with the same errno until a message is taken again. A nonzero
 * result does not promise that the message fits the chosen version and level; QRSaveAsBMP
 * checks that.
 */
QRCODEWIN32_API int QRSetMessage(const char* message);

/*
 * Sets the background colour: the light modules, the quiet zone and every margin pixel.
 *
 * red, green, blue: each 0..255; values outside are clamped to that range.
 *
 * Returns nonzero (always succeeds).
 */
QRCODEWIN32_API int QRSetBackColor(int red, int green, int blue);

/*
 * Sets the bar colour: the dark modules.
 *
 * red, green, blue: each 0..255; values outside are clamped to that range.
 *
 * Returns nonzero (always succeeds).
 */
QRCODEWIN32_API int QRSetBarColor(int red, int green, int blue);

/*
 * Sets the symbol version and the error-correction level.
 *
 * version:          1..40 asks for that version; when the data does not fit it, the smallest
 *                   larger version that holds it is used instead. Any other value (0 for
 *                   "automatic", -1 for "nothing picked", anything out of range) picks the
 *                   smallest version that holds the data.
 * errorCorrection:  0 = L (about 7% of the symbol may be damaged), 1 = M (15%), 2 = Q (25%),
 *                   3 = H (30%), used exactly as given and never raised. Any other value (-1 for
 *                   "nothing picked", anything out of range) gives L, which keeps the symbol
 *                   smallest.
 * quietZone:        ignored; any value is taken (the program passes 5). The symbol
 *                   always has the standard's quiet zone of 4 modules: more would only make
 *                   the modules smaller. The picture may hold more light round it than that,
 *                   where its size leaves pixels over (see QRAppearance).
 *
 * Returns nonzero (always succeeds: every value has a meaning).
 */
QRCODEWIN32_API int QRConfigure(int version, int errorCorrection, int quietZone);

/*
 * Sets how the symbol is drawn.
 *
 * minimumContrast:   the least difference in relative luminance (0 = none, 1 = black on white;
 *                    sRGB colours linearised, ITU-R BT.709 weights) that the bar and
 *                    background colours must have. Below it QRSaveAsBMP refuses to write a
 *                    symbol that readers could not tell from its background. 0.2 is the lowest
 *                    symbol contrast that still passes print-quality grading (grade 1 of
 *                    ISO/IEC 15415); black on white has 1.0. Values below 0 give 0 (no check),
 *                    above 1 give 1 (only black and white together pass), NaN gives 0.2.
 * largestModules:    nonzero (1, the program's): the largest modules the picture allows. Every
 *                    module starts as the same whole number of pixels, the most that fits the
 *                    symbol and its 4-module quiet zone; where that is 5 pixels or more, the
 *                    pixels left over go into the modules rather than the margin, spread
 *                    evenly, so that modules differ by one pixel at most and 4 modules of
 *                    light (of their mean width) stay on every side. Below 5 pixels one pixel
 *                    more or less misleads readers, and all modules stay the same size.
 *                    0: every module the same whole number of pixels at any size.
 *                    Module edges always fall on whole pixels: no grey, no smoothing.
 * invertedColours:   0: dark modules in the bar colour on the background colour. Nonzero: a
 *                    reflectance-reversed symbol, dark modules in the background colour and the
 *                    light modules and the quiet zone in the bar colour; only readers that try
 *                    inverted symbols read it.
 *
 * Returns nonzero (always succeeds).
 */
QRCODEWIN32_API int QRAppearance(double minimumContrast, int largestModules, int invertedColours);

/*
 * Sets the size of the picture in pixels.
 *
 * width, height: each 1..16384. The symbol is centred; when the picture is not square, modules
 *                stay square and the symbol is sized by the shorter side.
 *
 * Returns nonzero when the size was taken. Returns 0, with errno EINVAL, when either value is out
 * of range; the size is then unset and QRSaveAsBMP fails with EINVAL until a valid size is set,
 * rather than writing a picture of a size nobody asked for.
 */
QRCODEWIN32_API int QRSetSize(int width, int height);

/*
 * Encodes the message with the current settings and writes the picture.
 *
 * path: NUL-terminated file name, absolute or relative to the current directory; in the file
 *       system's own bytes on POSIX systems, in the code page of the message (GB18030, GBK
 *       where Windows lacks it) on Windows. The directory must exist.
 *
 * Format: an uncompressed Windows bitmap (BITMAPFILEHEADER, BITMAPINFOHEADER, BI_RGB), 1 bit per
 * pixel with a two-entry palette, rows bottom-up and padded to 4 bytes. Two colours need no
 * more: a 500 x 500 picture takes 32 062 bytes instead of 750 054 at 24 bits, so it is written
 * and read back many times faster, and every BMP reader knows the format. 96 dpi is recorded.
 *
 * Writing: the picture goes to a new temporary file in the same directory, which then replaces
 * the path in one step. Readers see either the old file or the whole new one, never a part.
 * POSIX: the new file gets the old file's permissions (or, for a new file, 0666 less the
 * umask); a symbolic link at the path is replaced, not followed; nothing is flushed to the disk,
 * so a power failure right afterwards may lose the file. Windows: MoveFileExW replaces the file
 * and writes the move through to the disk. Nothing else is ever written.
 *
 * Returns nonzero when the file has been written. Returns 0 and leaves any old file untouched,
 * with no temporary file left behind, when:
 *   EINVAL    path is null or "", or no valid size is set (QRSetSize);
 *   EMSGSIZE  the data fits no version at the chosen level, or QRSetMessage refused it;
 *   ENOMEM    memory ran out, here or in QRSetMessage;
 *   EDOM      the colours differ by less than the minimum contrast (QRAppearance);
 *   ERANGE    the symbol and its quiet zone do not fit the picture even at one pixel per module;
 *   EILSEQ    (Windows) the path has bytes the code page does not convert;
 *   other     the error of the failed file operation (ENOENT, ENOTDIR, EACCES, ENOSPC, EISDIR...;
 *             on Windows the Win32 error mapped to the nearest of these, EIO when none fits).
 */
QRCODEWIN32_API int QRSaveAsBMP(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* QRCODEWIN32_H */
