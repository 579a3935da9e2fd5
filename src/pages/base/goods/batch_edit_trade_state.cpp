/*
 * Switches stock warning, batch numbers, shelf life and serial numbers for the chosen goods, with
 * limits and day counts as extra input. buildBody() ties each switch and editor to a member
 * through a pointer, so the members hold the current state without reading the widgets back.
 * onSaveInfo() turns them into one body, where a value that does not apply is either sent as null
 * or left out, depending on the field.
 */
#include "pages/base/goods/batch_edit_trade_state.h"

#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>

namespace {

// One width for all switch titles, so the captions beside them start at the same place.
constexpr int kSwitchTitleWidth = 80;

} // namespace

BatchEditTradeState::BatchEditTradeState(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent)
{
    setObjectName(QStringLiteral("batchEditTradeState"));
}

BatchEditTradeState::~BatchEditTradeState() = default;

QWidget *BatchEditTradeState::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改商品业务状态")));
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("batchEditTitle"));
    return t;
}

QWidget *BatchEditTradeState::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;

    // A field labelled with two lines, the second a note between two markers.
    auto input = [&st](const QString &label, QString *value, bool decimal, const QString &name) {
        ItemEditor::Params p;
        // A style of its own makes the note between the markers small and grey instead of the
        // usual bold orange.
        p.title = markedText(label, 13.6, RichTextStyle{12, 400, st.secondaryText});
        p.titleWidth = 170;
        p.iniValue = *value;
        p.hint = tt(QStringLiteral("请输入"));
        p.keyboardType = KeyboardType::number(decimal);
        // Limits may have as many places as the firm's quantities, 2 if none is set, and up to 10
        // characters; day counts take whole numbers.
        if (decimal) {
            p.decimal = int(Firm::cfg().decimalQty.optional().value_or(2));
            p.maxLength = 10;
        }
        p.textAlign = Qt::AlignRight;
        p.height = 34;
        p.fillColor = st.pageBackground;
        p.padding = QMargins(0, 4, 0, 4);
        // Captures the pointer by value: the callback runs long after this lambda's parameters are
        // gone.
        p.onChanged = [value](const QString &text) { *value = text; };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(name);
        return editor;
    };
    // Works like input, with a flag in place of a text. extra holds the editors that belong to the
    // switch and is null for the rows that have none.
    auto switchRow = [&st](const QString &title, const QString &caption, bool *flag, QWidget *extra,
                           const QString &name) {
        QLabel *subtitle = plainLabel(caption, 12, st.secondaryText);
        subtitle->setWordWrap(true);
        StatusBar::Params sp;
        sp.title = plainLabel(title, 14.2, st.text);
        sp.titleWidth = kSwitchTitleWidth;
        sp.captionWidget = subtitle;
        sp.status = *flag;
        sp.onChanged = [flag](bool on) { *flag = on; };
        sp.padding = QMargins(15, 0, 15, 0);
        sp.expandedChild = extra;
        auto *row = new StatusBar(std::move(sp));
        row->setObjectName(name);
        return row;
    };

    // Both columns of editors are built ahead of the page's layout, because switchRow takes them
    // as finished widgets.
    auto *limits = Column{Margins{15, 0, 15, 6},
                          input(tt(QStringLiteral("库存上限\n┋即不能超过的量,0=不限制┋")),
                                &m_upperLimit, true, QStringLiteral("batchUpperLimit")),
                          input(tt(QStringLiteral("库存下限\n┋即不能低于的量,0=不限制┋")),
                                &m_lowerLimit, true, QStringLiteral("batchLowerLimit"))}
                       .emerge();
    auto *days = Column{Margins{15, 0, 15, 6},
                        input(tt(QStringLiteral("保质期天数\n┋0=不限制┋")),
                              &m_expDays, false, QStringLiteral("batchExpDays")),
                        input(tt(QStringLiteral("预警天数\n┋0=不限制┋")),
                              &m_warnDays, false, QStringLiteral("batchWarnDays"))}
                     .emerge();

    // The number between the markers gets the default highlight, and comes from countText() like
    // the one in the question asked before saving.
    auto *count = markedText(ttArgs(QStringLiteral("你选择了 ┋%s┋ 款货品, 批量修改..."), {countText()}), 13.6);
    count->setObjectName(QStringLiteral("batchTradeCount"));

    return Column{Margins{0, 0, 0, 15},
                  Row{Margins{15, 12, 15, 12}, count},
                  makeDivider(Qt::Horizontal),
                  switchRow(tt(QStringLiteral("库存预警")),
                            tt(QStringLiteral("开启库存超过上限和低于下限的预警，促进更积极的补货和调度")), &m_stockWarn,
                            limits, QStringLiteral("batchStockWarn")),
                  makeDivider(Qt::Horizontal),
                  switchRow(tt(QStringLiteral("批号")), tt(QStringLiteral("开启食品、医药、化工等行业批次、批号管理")),
                            &m_batchState, nullptr, QStringLiteral("batchBatchState")),
                  makeDivider(Qt::Horizontal),
                  switchRow(tt(QStringLiteral("保质期")), tt(QStringLiteral("管理商品保质期，商品到期预警等")),
                            &m_expState, days, QStringLiteral("batchExpState")),
                  makeDivider(Qt::Horizontal),
                  switchRow(tt(QStringLiteral("序列号")), tt(QStringLiteral("开启电脑通讯行业序列号跟踪管理")),
                            &m_snState, nullptr, QStringLiteral("batchSnState")),
                  makeDivider(Qt::Horizontal),
                  Stretch{}}
        .emerge();
}

void BatchEditTradeState::onSaveInfo()
{
    // The limits count only while the stock warning is on; whole numbers, as the server keeps them.
    const Json upper = m_stockWarn ? Json(strToInt(m_upperLimit)) : Json();
    // With the warning on, a typed 200 is sent as 200; with it off, null is sent even if the text
    // is still there.
    const Json lower = m_stockWarn ? Json(strToInt(m_lowerLimit)) : Json();
    Json body{{"edit_all", editAll()},
              {"id_list", idList()},
              {"batch_state", m_batchState},
              {"exp_state", m_expState},
              {"sn_state", m_snState}};
    // An empty day count is no 0: every ticked goods keeps its own days.
    if (!m_expDays.trimmed().isEmpty())
        body["exp_days"] = strToInt(m_expDays);
    // Tested apart from the shelf life days, so either count can be sent without the other.
    if (!m_warnDays.trimmed().isEmpty())
        body["warn_days"] = strToInt(m_warnDays);
    body["stock_warn"] = m_stockWarn;
    // Unlike the day counts, both limit keys are in every body; null is what marks them as not in
    // use.
    body["upper_limit"] = upper;
    body["lower_limit"] = lower;
    saveBatch(QStringLiteral("base/goods/batch_edit_trade_state"), std::move(body),
              tt(QStringLiteral("商品状态批量修改成功！")));
}
