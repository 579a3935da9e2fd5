#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class MousePanScrollView;
class QVBoxLayout;

// The frame of the home page's area views: a band in the header colour across the top and, over
// it from kCardTop down, one rounded card with a soft shadow holding the view's content; the whole
// scrolls vertically.
class AreaPageFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandHeight = 220;
    static constexpr int kCardTop = 135;
    static constexpr int kSideMargin = 10;
    static constexpr double kCardRadius = 10;
    // Room inside the card around its content; a view may take another bottom.
    static constexpr QMargins kCardPadding{10, 10, 15, 30};

    explicit AreaPageFrame(QWidget *parent = nullptr);

    // The card; the views add their rows to its column.
    QWidget *card() const { return m_card; }
    QVBoxLayout *cardColumn() const { return m_cardColumn; }
    MousePanScrollView *scrollView() const { return m_scroll; }
    void setCardPadding(const QMargins &padding);

    // The band's colour in the theme in force: its inverse primary, else its on-primary colour.
    static QColor bandColor();

private:
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
};

// One piece of a column of an area's module flow, top to bottom.
struct FlowPiece
{
    enum class Kind
    {
        Tile,    // the module's tile (an empty 80-high box when the firm lacks the module)
        Gap,     // empty height
        Picture, // a shipped picture under "view/", centred
    };
    Kind kind = Kind::Tile;
    qint64 id = 0;
    int size = 0; // the gap's height, the picture's width
    QString asset;
    std::optional<int> height; // the picture's; none: by its own proportions

    static FlowPiece tile(qint64 id) { return {Kind::Tile, id}; }
    static FlowPiece gap(int height) { return {Kind::Gap, 0, height}; }
    static FlowPiece picture(QString asset, int width, std::optional<int> height = std::nullopt)
    {
        return {Kind::Picture, 0, width, std::move(asset), height};
    }
};

struct FlowColumn
{
    QList<FlowPiece> pieces;
    bool centred = false; // centred in the row's height, else from its top
};

// The arrow picture between two columns, with the room before it at the top and at its sides.
struct FlowArrowPicture
{
    QString asset;
    int width = 30;
    int top = 0;
    int sides = 0;
};

// An area's flow: three columns of tiles with an arrow picture between each two, in one row whose
// width is divided by the shares, repeated over the five columns.
struct AreaFlow
{
    std::array<FlowColumn, 3> columns;
    std::array<FlowArrowPicture, 2> arrows;
    QList<int> shares{1};
};

// The row of a flow. Its tiles carry their module id in the property "moduleId", its pictures
// their asset name in "asset".
QWidget *buildAreaFlow(const AreaFlow &flow);
