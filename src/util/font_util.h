#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// The fonts the program loads itself, in two groups: the screen font (the shipped
// "assets/fonts/AppSans.ttf" as the family "sysFamily") and the desktop print fonts (one base
// font of PDF documents, the shipped one unless the user chose a file, and extra fonts that PDF
// documents fall back to for scripts the base font lacks).
//
// The toolkit cannot rename a family, so a family name of the program ("sysFamily",
// "printfont") is a substitution that names the registered font's own family. Until it is set
// the name matches no font and texts use the toolkit's default font.
class FontUtil
{
public:
    // Path of the print-font file the user chose; empty means the shipped font.
    static QString printFontPath();
    // Data of the current base print font; none until set.
    static const std::optional<QByteArray> &printFontBytes();
    // The shipped font's data, read once for the screen font.
    static const std::optional<QByteArray> &sysFontBytes();
    // The extra print fonts in the order they were added: file paths or "assets/..." paths.
    static const QStringList &appendFontPaths();
    // The data of the extra fonts that could be read, in the order of their paths.
    static QList<QByteArray> appendBytes();

    // Registers the shipped font as "sysFamily" (reading the asset once per run).
    static QCoro::Task<void> setSystemAppSansFont();
    // Sets the base print font from a chosen file, registered as "printfont"; without a path,
    // or when the file cannot be used, the shipped font's data.
    static QCoro::Task<void> setFontPath(std::optional<QString> path = std::nullopt);
    // Back to the shipped base print font; the chosen file is forgotten.
    static QCoro::Task<void> restoreDefaultFont();
    // Adds an extra print font by file path or asset path (recorded and stored even when its
    // data cannot be read).
    static QCoro::Task<void> appendFontBytesByFile(QString path);
    static void removeAppendFonts(const QString &path);
    // Restores the print fonts from the preferences; on a start in Thai without stored extra
    // fonts the shipped Thai font becomes the first extra font.
    static QCoro::Task<void> initDesktopPrintFont();

    // Declares the shipped font file as the family "AppSans" that print previews use while no
    // print-font file is chosen; the screen family is not affected.
    static void declareAssetFamily();

    // The families the previews draw print texts in: "printfont" while a file is chosen, else
    // "AppSans".
    static QString previewFamily();
    // Registers font data and names it family; the registered font's own family, or empty when
    // the data is no usable font.
    static QString registerFamily(const QByteArray &data, const QString &family);

    // Back to the state at start (tests only); families stay registered.
    static void resetForTest();
};
