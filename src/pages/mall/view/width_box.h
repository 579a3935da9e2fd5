#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// Holds content that is laid out for the width it is offered (goods cards of a computed width):
// the content is built when first needed and again whenever the width changes, and the box is
// as high as the content asks for that width. Asked for its size before it has a width, it is
// built for that of the nearest enclosing widget of a fixed width, or waits for its layout's;
// asked for its content, it is built for a phone's width when nothing else is known.
class WidthBox : public QWidget
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(double width)>;

    static constexpr int kStartWidth = 375;

    explicit WidthBox(Builder builder, QWidget *parent = nullptr);

    // Builds the content first when it was not built yet.
    QWidget *content() const;
    int builtWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ensureBuilt();
    std::optional<int> expectedWidth() const;
    bool buildForHint() const;
    void build(int width);
    void place();

    Builder m_builder;
    QWidget *m_content = nullptr;
    int m_builtWidth = -1;
};

// One goods card of a shop preview.
struct MallGoodsCard
{
    QString photo;
    QString name;
    std::optional<double> price;
};

// The goods of a preview in a grid of cols equal columns, 10 between cells and rows, laid out for
// `width`; with `placeholders` (and no goods) that many placeholder cards instead.
QWidget *mallGoodsGrid(const QList<MallGoodsCard> &goods, double width, int cols, double radius, int placeholders = 0);

// The placeholder of a brochure or category bar not saved yet, for `width`.
QWidget *mallEmptyAlbum(double width);

// The goods card text size for a column count: 15 for one column, 13.6 for two, 11 for more.
double mallGoodsTextSize(int cols);
// The width of one goods card when cols cards share `width` with 5 between them.
double mallGoodsCardWidth(double width, int cols);
