/*
 * Changes prices per price level: each level has an operation and a value, and a preview shows the
 * old and new price of the level being edited. loadData() fetches the price records of the
 * selected goods, levelRow() writes the user's input into lists indexed like m_levels, and
 * previewRows() computes from both with oldPrice() and newPrice(). Focusing a value field picks
 * the level to preview through m_current. On save only levels with a value are sent, as an
 * operation and its operand rather than finished prices.
 */
#include "pages/base/goods/batch_edit_price.h"

#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/menu_button.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

namespace {

// Falls back to 2 places when the firm has none set. Used both for the value fields and for
// rounding in the preview, so the two agree.
int priceDecimals()
{
    return int(Firm::cfg().decimalPrice.optional().value_or(2));
}

// The order must match CalcType: the menu's index is stored as the calc type, used in newPrice()
// and sent on save.
QStringList calcTypeNames()
{
    return {tt(QStringLiteral("加")), tt(QStringLiteral("减")), tt(QStringLiteral("乘")), tt(QStringLiteral("除")),
            tt(QStringLiteral("等于"))};
}

} // namespace

BatchEditPrice::BatchEditPrice(GoodsListModel &model, QWidget *parent)
    // Purchase levels are cost data: without the right they are neither listed nor previewed.
    : BatchEditPage(model, parent), m_levels(UserRights::visibleLevels(Firm::priceLevelList))
{
    setObjectName(QStringLiteral("batchEditPrice"));
    // These lists run parallel to m_levels and are not resized later, so an index captured by a
    // row's callbacks stays valid. An empty value means the level is left alone, whatever its
    // operation.
    m_calcTypes = QList<int>(m_levels.size(), Add);
    m_calcValues = QList<std::optional<double>>(m_levels.size());
    m_fields = QList<QPointer<TextEditor>>(m_levels.size());
}

BatchEditPrice::~BatchEditPrice() = default;

double BatchEditPrice::newPrice(double old, int calcType, double value, int decimals)
{
    switch (calcType) {
    case Add:
        return old + value;
    case Subtract:
        // Clamped at zero: 5 minus 8 gives 0, not -3.
        return qMax(0.0, old - value);
    case Multiply:
        // With 2 decimals, 19.99 times 0.8 is 15.992 and gives 15.99.
        return roundTo(old * value, decimals);
    case Divide:
        // The zero test comes first, as a floating-point division by 0 would yield infinity or
        // NaN.
        return value == 0 ? 0 : roundTo(old / value, decimals);
    case Equal:
        return value;
    default:
        // An unknown operation leaves the price as it is.
        return old;
    }
}

double BatchEditPrice::oldPrice(const PriceListData &record, qint64 levelId)
{
    // The first entry of the level decides, even when it holds no price: that gives 0, not the
    // default price. The default applies only when no entry has this level.
    for (const PriceListDataPrice &p : record.price)
        if (p.priceLevelId == levelId)
            return p.price.value_or(0);
    return record.defPrice.value_or(0);
}

QWidget *BatchEditPrice::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改货品价格")));
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("batchEditTitle"));
    return t;
}

QCoro::Task<void> BatchEditPrice::loadData()
{
    // The ids travel as one comma-separated text, such as "12,15,20"; a goods without an id
    // contributes 0.
    QStringList ids;
    for (const GoodsListData &goods : model().selectedGoods)
        ids << QString::number(goods.id.optional().value_or(0));
    // This is the class's own guard, since the base's m_life is private. It is taken before the
    // wait, so a page closed meanwhile is not written to.
    const Alive alive = m_life.watch();
    const auto answer = co_await apiRequest<PriceListEntity>(Method::GET, QStringLiteral("base/price/list"),
                                                             Json{{"id_list", jsonOf(ids.join(QLatin1Char(',')))}});
    if (!alive)
        co_return;
    m_records = dataList(answer);
    // Does nothing if the body is not built yet; previewBox() then draws these records when it is
    // made.
    redrawPreview();
}

// Builds one level's line of name, operation menu and value field. The callbacks capture the index
// by value and write straight into the parallel lists, then redraw, so the preview follows each
// keystroke and choice.
QWidget *BatchEditPrice::levelRow(int index)
{
    const PriceLevelData &level = m_levels[index];
    const PageStyle &st = currentTheme().page;
    QLabel *name = plainLabel(level.name, 13.6, st.text, QFont::Bold);
    name->setFixedWidth(110);

    MenuButton::Params mp;
    mp.items = calcTypeNames();
    mp.selectedIndex = m_calcTypes[index];
    mp.icon = 58951;
    mp.iconSize = 14;
    mp.style = ButtonInfoStyle::RTI;
    mp.selectedTextStyle = TextStyle{13.6, QFont::Normal, st.text};
    mp.menuTextStyle = TextStyle{13.6, QFont::Normal, Qt::white};
    mp.menuColor = QColor::fromRgba(0xAA000000);
    mp.menuShape = CornerRadii::all(10);
    mp.onSelected = [this, index](int type) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // Only the operation changes here; m_current stays, so the preview keeps showing the level
        // whose field last had the focus.
        m_calcTypes[index] = type;
        redrawPreview();
    };
    auto *ops = new MenuButton(std::move(mp));
    ops->setObjectName(QStringLiteral("batchPriceCalc%1").arg(index));
    ops->setFixedWidth(70);

    TextEditor::Params tp;
    tp.initialText = m_calcValues[index] ? QString::number(*m_calcValues[index]) : QString();
    tp.keyboardType = KeyboardType::number(true);
    tp.decimalLength = priceDecimals();
    tp.maxLength = 10;
    tp.width = 80;
    tp.height = 30;
    tp.selectAllOnFocus = true;
    tp.font = sysFont(13.6);
    tp.fillColor = st.pageBackground;
    tp.onChange = [this, index](const QString &text) {
        m_calcValues[index] = strToDouble(text);
        redrawPreview();
    };
    tp.onFocus = [this, index] {
        // Makes this level the previewed one; before any field was focused, the preview lists
        // names without prices.
        m_current = index;
        redrawPreview();
    };
    auto *field = new TextEditor(std::move(tp));
    field->setObjectName(QStringLiteral("batchPriceValue%1").arg(index));
    m_fields[index] = field;

    using namespace Layouting;
    return Row{Margins{15, 4, 15, 4}, Spacing{10}, name, ops, field, Stretch{}}.emerge();
}

QWidget *BatchEditPrice::buildBody()
{
    using namespace Layouting;
    auto *levels = Column{}.emerge();
    // The number of levels is known only at run time, so the rows are added to the column's layout
    // one by one.
    for (int i = 0; i < m_levels.size(); ++i)
        levels->layout()->addWidget(levelRow(i));

    const QString example = tt(QStringLiteral("示例")) + tt(QStringLiteral("：")) + QStringLiteral("\n\n") +
                            tt(QStringLiteral("1、┋涨价10┋, 则在上面对应报价类型选择┋加┋，后面输入┋10┋")) +
                            QLatin1Char('\n') +
                            tt(QStringLiteral("2、┋下调20%┋。这在对应类型选择┋乘┋，后面输入┋0.8┋")) +
                            QLatin1Char('\n') + tt(QStringLiteral("3、变价后, 会按系统设置中的小数位数进行收位和抹零"));
    auto *exampleText = markedText(example, 12);
    exampleText->setObjectName(QStringLiteral("batchPriceExample"));

    return Column{Margins{0, 0, 0, 15},
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = tt(QStringLiteral("修改内容"))}),
                  Column{Margins{0, 6, 0, 6}, levels},
                  Row{Margins{15, 8, 15, 8}, exampleText},
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = QString()}),
                  previewBox(),
                  Stretch{}}
        .emerge();
}

QList<QWidget *> BatchEditPrice::previewRows()
{
    const PageStyle &st = currentTheme().page;
    // Empty until a value field was focused; the bounds check keeps the index from reaching
    // outside m_levels.
    const std::optional<PriceLevelData> level =
        m_current && *m_current < m_levels.size() ? std::optional(m_levels[*m_current]) : std::nullopt;
    auto grey = [&st](const QString &text) {
        QLabel *l = previewText(text, 12);
        l->setPalette([&] {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, st.secondaryText);
            return p;
        }());
        return l;
    };
    const QString levelName = level ? QLatin1Char(' ') + level->name : QString();
    QList<QWidget *> rows;
    // The header and the price rows share the width 4:1:1, so their columns line up; a change to
    // one needs the same change in the other. Without a level the two price headings stay blank
    // but keep their place.
    QWidget *header = previewRow({{previewLine(ttArgs(QStringLiteral("共修改%s款，部分已选货品效果预览"), {countText()})), 4},
                                  {grey(level ? tt(QStringLiteral("原")) + levelName : QString()), 1},
                                  {grey(level ? tt(QStringLiteral("新")) + levelName : QString()), 1}});
    header->setObjectName(QStringLiteral("batchPriceHeader"));
    rows << header;
    const int decimals = priceDecimals();
    for (const PriceListData &record : m_records) {
        const QString name = record.name.value_or(QString());
        if (!level) {
            rows << previewRow({{previewText(name), 1}});
            continue;
        }
        const double old = oldPrice(record, level->id.get());
        // A missing value counts as 0, so with the initial Add the new price first equals the old
        // one.
        const double now = newPrice(old, m_calcTypes[*m_current], m_calcValues[*m_current].value_or(0), decimals);
        rows << previewRow({{previewText(name), 4},
                            {previewText(roundToPrice(old)), 1},
                            {previewCell({{roundToPrice(now), true}}), 1}});
    }
    return rows;
}

void BatchEditPrice::onSaveInfo()
{
    Json priceData = Json::array();
    for (int i = 0; i < m_levels.size(); ++i) {
        // Tests whether a value exists, not whether it is nonzero: an entered 0 is sent, so Equal
        // with 0 sets the price to 0.
        if (!m_calcValues[i])
            continue;
        priceData.push_back(
            {{"level_id", jsonOf(m_levels[i].id.optional())}, {"calc_type", m_calcTypes[i]}, {"calc_value", *m_calcValues[i]}});
    }
    // Stops before the question, so an edit without values asks and sends nothing.
    if (priceData.empty()) {
        ToastOptions o;
        o.position = ToastPosition::Center;
        Toast::show(tt(QStringLiteral("没有对价格做任何修改!")), o);
        return;
    }
    Json body{{"id_list", idList()},
              {"edit_all", editAll()},
              {"default_price_level", jsonOf(Firm::cfg().defaultPriceLevelId.optional())},
              {"price_data", std::move(priceData)}};
    // The task is not awaited; saveBatch() runs on by itself and closes the page or reports the
    // failure.
    saveBatch(QStringLiteral("base/goods/batch_edit_price"), std::move(body), tt(QStringLiteral("货品价格批量修改成功！")));
}
