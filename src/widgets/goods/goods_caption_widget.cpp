/*
 * Lays out one goods as a title row above a body row, both put together from small boxes made by
 * rowOf. The body holds an optional picture, the column of grey lines and the optional check box;
 * only the column stretches. Parts without data are not created, so their pointers stay null.
 * Everything is built once in the constructor, including the firm's default price level and
 * warehouse, whose later changes do not reach an existing card.
 */
#include "widgets/goods/goods_caption_widget.h"

#include "model/base_field.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_style.h"
#include "widgets/goods/goods_type_label.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/load_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAgeGlyph = 58945;

// Puts the widgets side by side without gaps. Stretch 0 leaves a widget near its own width and 1
// lets it take the rest. The row becomes the parent of its items, but has no parent itself until
// the caller puts it into a layout.
QWidget *rowOf(const QList<std::pair<QWidget *, int>> &items)
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const auto &[w, stretch] : items)
        l->addWidget(w, stretch);
    return row;
}

} // namespace

GoodsCaptionWidget::GoodsCaptionWidget(Params params, QWidget *parent) : QWidget(parent)
{
    const GoodsListData &g = params.goods;
    const GoodsStyle style = GoodsStyle::current();
    const QString code = g.code;
    const QString codeName = BaseField::codeBeforeName() ? code + g.name : g.name + code;

    m_type = new GoodsTypeLabel({.type = g.type});
    m_title = goodsText(
        codeName, g.onShelves ? TextStyle{14.2, QFont::Bold, style.shelved} : TextStyle{13, QFont::Normal, style.grey},
        2);
    m_title->setObjectName(QStringLiteral("goodsTitle"));
    m_shelf =
        goodsLabel(g.onShelves ? tt(QStringLiteral("已上架")) : tt(QStringLiteral("未上架")),
                   g.onShelves ? TextStyle{13, QFont::Bold, style.shelved} : TextStyle{13, QFont::Normal, style.grey});
    m_shelf->setObjectName(QStringLiteral("shelfTag"));
    QWidget *shelfBox = rowOf({{m_shelf, 0}});
    // These margins belong to the box widget, on top of the layout's zero margins, and set the tag
    // 10 away from the title.
    shelfBox->setContentsMargins(10, 0, 0, 0);
    QWidget *titleRow = rowOf({{m_type, 0}, {m_title, 1}, {shelfBox, 0}});

    const TextStyle greyText{11, QFont::Normal, style.grey};
    auto *info = new QWidget;
    auto *lines = new QVBoxLayout(info);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // Records the line and shows it in one step, so infoLines() keeps the order on screen. Since
    // optional lines are left out, an index in that list has no fixed meaning beyond the first.
    auto addLine = [&](const QString &text, std::optional<int> maxLines) {
        SuperRichText *line = goodsText(text, greyText, maxLines);
        m_lines << line;
        lines->addWidget(line);
    };
    // Either firm default may be unset; its name is then empty, while the colon and the figure
    // still appear.
    const QString priceLevel =
        Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.optional().value_or(QString()) : QString();
    const QString warehouse = Firm::defaultWarehouse ? Firm::defaultWarehouse->name : QString();
    // Price and stock are one text with a line break, hence a single entry in infoLines(). No line
    // limit is set, so long names can wrap.
    addLine(priceLevel + tt(QStringLiteral("：")) + roundToPrice(g.defPrice) + QLatin1Char('\n') + warehouse +
                tt(QStringLiteral("：")) + roundToQty(g.stockQty, {.def = QStringLiteral("0")}) +
                g.unitName.value_or(QString()),
            std::nullopt);
    const QString comment = g.comment.value_or(QString());
    if (!comment.isEmpty())
        addLine(tt(QStringLiteral("备注")) + tt(QStringLiteral("：")) + comment, 1);
    const QString description = g.description.value_or(QString());
    if (!description.isEmpty())
        addLine(tt(QStringLiteral("说明")) + tt(QStringLiteral("：")) + description, 1);
    // An unreadable creation time shows no age rather than a wrong one.
    const auto created = strToTime(g.createTime.optional().value_or(QString()));
    // Reading the time can fail or can give no time at all; both have to be ruled out before the
    // value is dereferenced below.
    if (created.ok() && created.value()) {
        ExIconButton::Params age;
        age.icon = kAgeGlyph;
        age.iconSize = 14;
        age.text = goodsLabel(TimeUtils::pastFormat(*created.value()), greyText);
        age.padding = QMargins();
        age.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        age.onPressed = [] {};
        m_age = new ExIconButton(age);
        m_age->setObjectName(QStringLiteral("goodsAge"));
        lines->addWidget(m_age, 0, Qt::AlignLeft);
    }
    // A missing status counts as 1, so the line appears only for a status that is present and
    // differs from 1.
    if (g.status.optional().value_or(1) != 1)
        addLine(tt(QStringLiteral("已停用")), std::nullopt);

    QList<std::pair<QWidget *, int>> body;
    if (!g.photo.isEmpty()) {
        m_picture =
            new GoodsImageWidget({.url = g.photo, .size = 70, .suffix = kThumbSuffix, .caption = code + g.name});
        auto *framed = rowOf({{m_picture, 0}});
        framed->setContentsMargins(0, 0, 5, 0);
        // The fixed policy keeps the frame at the picture's size plus its margin, leaving spare
        // width to the grey lines.
        framed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        body << std::pair<QWidget *, int>{framed, 0};
    }
    body << std::pair<QWidget *, int>{info, 1};
    // Adding the check box to the row makes the row its parent, which is how the card comes to own
    // it.
    if (params.checkBox)
        body << std::pair<QWidget *, int>{params.checkBox, 0};
    QWidget *bodyRow = rowOf(body);

    auto *gap = new QWidget;
    gap->setFixedHeight(5);
    auto *card = new FlexList({.children = {titleRow, gap, bodyRow},
                               .axis = FlexAxis::column,
                               .mainAxisAlignment = MainAxisAlignment::center,
                               .mainAxisSize = MainAxisSize::min,
                               .crossAxisAlignment = CrossAxisAlignment::stretch});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(card);
}
