#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <functional>
#include <span>

class BarcodeKeyboardListener;
class ExIconButton;
class QLabel;
class QWidget;
struct ListenController;

// Small pieces that several phone pages build the same way.

// A bare holder around a widget the page keeps across the list base's redraws: the base deletes
// the old holder after the new one has taken the widget.
QWidget *holderOf(QWidget *content);

// Fills the widget's background with the colour.
void fillBackground(QWidget *widget, const QColor &colour);

// An app bar action: one glyph at 22 in the app bar's title colour.
ExIconButton *appBarAction(int glyph, const QString &objectName, std::function<void()> run);

// A goods photo, square with rounded corners.
QWidget *thumbImage(const QString &path, int size, const QString &objectName);

// The arrow at the end of a row of a sort sheet: up for the chosen key sorted ascending, down
// otherwise. It lets presses through to the row.
ExIconButton *sortSheetArrow(bool chosen, bool asc, const QColor &colour, const QString &objectName, int size = 16);

// A key picked in a sort sheet: the key already chosen turns its order round, another key starts
// descending.
void pickSortKey(int picked, int &index, bool &asc);

// The text of a choice (a sort sheet's name or description) by its index in the table of the
// choices' fixed texts, translated; empty for an index outside the table.
QString choiceText(std::span<const QStringView> texts, int index);

// The list head of a page that filters by a scanned code: a hidden band showing the filter, with
// a close glyph, inside the listener that hears the scanner.
struct ScanBannerParams
{
    QColor colour;     // text and glyph
    QColor background; // the band
    std::function<void()> onClose;
    std::function<void(const QString &)> onScanned;
    ListenController *controller = nullptr;
};
struct ScanBanner
{
    BarcodeKeyboardListener *listener = nullptr;
    ExIconButton *banner = nullptr;
    QLabel *label = nullptr;
};
ScanBanner buildScanBanner(ScanBannerParams params);

// What the band says: the code, and that nothing was found when the list is empty.
QString scanFilterText(const QString &code, bool nothingFound);
