#pragma once

#include "widgets/route/form_tab_controller.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class ExIconButton;
class QLabel;
class QVBoxLayout;

// The pieces every dashboard block is drawn from, so that the blocks of both hosts read as one
// dashboard: the bold title, the header row with a choice at its right, the card, the "更多"
// button, and the two ways a block leads on (a report in the layout's form, a phone number).
namespace BlockParts {

inline constexpr double kTitleSize = 14.2;
inline constexpr QRgb kGrey = 0xFFA5A5A5;
inline constexpr QRgb kAmber = 0xFFEEA300;
// The glyph after a "更多" or "查看详情" link.
inline constexpr int kForwardGlyph = 0xE70C;
// The margin a block keeps around its title and card inside its host's column.
inline constexpr int kBlockMargin = 10;
// The most rows a block draws from one answer: the rest are behind its "更多", however many the
// server sends.
inline constexpr qsizetype kMostRows = 20;

// The first rows of an answer that a block draws.
template <class Row> QList<Row> drawnRows(QList<Row> rows, qsizetype most = kMostRows)
{
    if (rows.size() > most)
        rows.resize(most);
    return rows;
}

// The block's title: bold 14.2 points in the theme's text colour.
QLabel *title(const QString &text);

// A row with left (a title) at the left and right (a tab bar, a "更多" button) at the right;
// either may be null. The row takes both; a label at the left wraps when the row is too narrow
// for both on one line.
QWidget *headerRow(QWidget *left, QWidget *right);

// A card in the theme's card colour with rounded corners and, when shadowBlur is above 0, a
// shadow in the theme's shadow colour; its column holds the block's content.
class BlockCard : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        double radius = 10;
        double shadowBlur = 5;
        QMargins padding{10, 10, 10, 10};
        std::optional<QColor> color; // none: the theme's card colour, asked at every paint
    };

    explicit BlockCard(Params params, QWidget *parent = nullptr);
    BlockCard() : BlockCard(Params()) {}

    QVBoxLayout *column() const { return m_column; }
    // Empties the column: its widgets are deleted, its spacings and stretches removed.
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
    QVBoxLayout *m_column = nullptr;
};

// A text button ("更多" and the like): size points in colour, optionally followed by a glyph
// in the same colour; a press calls onPressed.
ExIconButton *linkButton(const QString &text, double size, const QColor &colour, std::function<void()> onPressed,
                         std::optional<int> glyph = std::nullopt);

// Where a block's control leads: a desktop form opened as a new work-area tab (rights checked
// by the tab strip), or a phone page by its route name.
struct ReportTarget
{
    QString formRoute;      // desktop: the form's route name
    QVariant formArguments; // read by the form's Args::fromVariant
    std::optional<TabTitle> tabTitle; // none: the module's name
    QString pageRoute;      // phone layout: the page's route name
    QVariant pageArguments;
    // What the tab strip's rights check matches against the module's stored arguments; none:
    // formArguments. A form built from more than those (a goods, a kind) gives what the module
    // keeps; one built from a record gives an empty QVariant, as its module keeps no record.
    std::optional<QVariant> rightsArguments;
};
// Opens target in the current layout; returns at once. A form the route table cannot build
// with the arguments opens nothing (the table has told the user).
void openReport(const ReportTarget &target);

// Opens "tel:" + phone through the system's opener when the number is not blank; false when
// nothing was opened.
bool dial(const QString &phone);

// The maker's website as the deployment names its host: "https://" + host + "/"; empty when it
// names none.
QString makerWebsite();
// Opens address in the system browser; false when it is blank or could not be opened.
bool openInBrowser(const QString &address);

} // namespace BlockParts
