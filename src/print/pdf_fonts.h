#pragma once

#include <QFont>
#include <QStringList>

// The fonts a printed document is written in: the print font first, then the extra print fonts
// in the order they were added, as fallbacks for the characters the print font lacks.
namespace PdfFonts {

// The family names of those fonts, each font's data registered once; empty while no print font
// is loaded.
QStringList families();
// A font of those families, size points high on a 72 dpi device; bold when asked.
QFont font(double size, bool bold = false);

} // namespace PdfFonts
