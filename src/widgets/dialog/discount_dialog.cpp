/*
 * Edits a whole-bill discount in linked fields and returns the result as a DiscountAnswer.
 * showDiscountDialog builds a DiscountPanel from the bill and waits until one of the panel's
 * buttons closes it. Saving passes a variant map back, which is then unpacked into the struct, so
 * the keys written in answer() and those read at the end have to match. Cancelling passes nothing,
 * which becomes an empty optional.
 */
#include "widgets/dialog/discount_dialog.h"

#include "model/bill/bm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/check/check_box_list.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVariantMap>

using namespace Layouting;

namespace {

constexpr int kMinWidth = 380;
constexpr int kFieldHeight = 36;
constexpr int kFieldMaxLength = 8;
constexpr int kFieldDecimals = 4;

// A field's name over its grey hint.
QWidget *caption(const QString &name, const QString &hint)
{
    auto *hintLabel = makeDialogText(hint, 11, QFont::Normal, currentTheme().dialog.grey);
    hintLabel->setWordWrap(true);
    return Column{makeDialogText(name, 13.6, QFont::Normal), Space{2}, hintLabel}.emerge();
}

// The dialog's content and its one-call state: the three fields and the spreading choice. The
// program's own writes go through setText, which the fields never report as edits, so only the
// user's typing runs the linked computations.
class DiscountPanel : public QWidget
{
public:
    // Copies what it needs from the bill and keeps no reference to it. A calcType other than 1
    // starts the choice at 0.
    explicit DiscountPanel(const BM &bill) : m_sumTotal(bill.sumTotal), m_choice(bill.calcType == 1 ? 1 : 0)
    {
        const auto &s = currentTheme().dialog;

        auto *title = makeDialogText(tt(QStringLiteral("整单打折优惠")), 14.2, QFont::Bold);
        title->setObjectName(QStringLiteral("discountTitle"));
        title->setAlignment(Qt::AlignCenter);
        makeScaffoldDragHandle(title);

        auto *sumValue = makeDialogText(roundToTotal(m_sumTotal), 14.2, QFont::Bold, s.amount);
        sumValue->setObjectName(QStringLiteral("discountSumTotal"));
        sumValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *sumRow = Row{makeDialogText(tt(QStringLiteral("折前金额")) + tt(QStringLiteral("：")), 14.2, QFont::Bold),
                           Stretch{}, sumValue}
                           .emerge();

        // Typing the rate is what the dialog is opened for: it has the focus.
        m_rate = field(
            roundToDiscount(bill.discount), false, [this](const QString &t) { rateEdited(t); }, true);
        m_rate->setObjectName(QStringLiteral("discountRate"));
        m_round = field(roundToTotal(bill.sumTotal - bill.sumPriceTotal + bill.round), true,
                        [this](const QString &) { writeDeal(); });
        m_round->setObjectName(QStringLiteral("discountRound"));
        // With choice 0 a typed deal total is absorbed by the amount off: for a total of 100, a
        // rate of 0.8 and a deal of 75, that amount becomes 5. With choice 1 the other two fields
        // stay as they are, and the typed total goes into the answer beside them.
        m_deal = field(roundToTotal(bill.cartTotal), true, [this](const QString &) {
            if (m_choice == 0)
                writeRound();
        });
        m_deal->setObjectName(QStringLiteral("discountDeal"));

        CheckBoxList::Params choice;
        choice.items = {tt(QStringLiteral("优惠")), tt(QStringLiteral("单价"))};
        choice.initialIndex = m_choice;
        choice.textStyle = TextStyle{13, QFont::Normal, s.grey};
        // An empty selection is ignored, so m_choice keeps its last value and is 0 or 1
        // throughout.
        choice.onChanged = [this](const QList<int> &chosen) {
            if (!chosen.isEmpty())
                choiceChanged(chosen.first());
        };
        auto *choiceList = new CheckBoxList(choice);
        choiceList->setObjectName(QStringLiteral("discountCalcType"));

        SaveAndCancel::Params buttons;
        buttons.height = 36;
        // Closing without a value leaves the awaited variant invalid, which is how
        // showDiscountDialog recognises a cancel.
        buttons.onCancel = [this] { popDialog(this); };
        buttons.onSave = [this] { popDialog(this, answer()); };
        auto *saveAndCancel = new SaveAndCancel(buttons);
        saveAndCancel->setObjectName(QStringLiteral("discountButtons"));

        Column{Margins{10, 10, 10, 10},
               Space{15},
               title,
               Space{5},
               sumRow,
               Space{8},
               fieldRow(caption(tt(QStringLiteral("整单折扣率")), tt(QStringLiteral("输入 0.8 = 8 折, 1 = 不打折"))),
                        m_rate),
               fieldRow(caption(tt(QStringLiteral("整单优惠")), tt(QStringLiteral("优惠指在折扣基础上再优惠金额"))),
                        m_round),
               fieldRow(caption(tt(QStringLiteral("整单成交额")), tt(QStringLiteral("可直接输入整单成交额进行调整"))),
                        m_deal),
               fieldRow(caption(tt(QStringLiteral("成交额反算分摊")) + tt(QStringLiteral("：")),
                                tt(QStringLiteral("输入后成交额重新计算明细的优惠额还是单价"))),
                        choiceList),
               saveAndCancel}
            .attachTo(this);
        // Without a width asked for, the hints keep to a line or two.
        setMinimumWidth(kMinWidth);
    }

private:
    // Gives the three fields one set-up. The rate is made unsigned while the other two accept a
    // sign, because a deal above the discounted total makes the amount off negative: 100 * 0.8 -
    // 85 = -5.
    static TextEditor *field(const QString &text, bool signedNumber, std::function<void(const QString &)> onChange,
                             bool autofocus = false)
    {
        TextEditor::Params p;
        p.autofocus = autofocus;
        p.initialText = text;
        p.keyboardType = KeyboardType::number(true, signedNumber);
        p.decimalLength = kFieldDecimals;
        p.maxLength = kFieldMaxLength;
        p.textAlign = Qt::AlignRight;
        // Typing into a newly focused field replaces the old number instead of adding to it.
        p.selectAllOnFocus = true;
        p.height = kFieldHeight;
        p.font = sysFont(14.2);
        p.fillColor = currentTheme().dialog.scaffoldBackground;
        p.onChange = std::move(onChange);
        return new TextEditor(p);
    }

    static QWidget *fieldRow(QWidget *name, QWidget *input)
    {
        // The name takes three parts of the free width and the input two, so the inputs line up
        // from row to row.
        return Row{Margins{0, 6, 0, 6}, flex(3, name), Space{10}, flex(2, input)}.emerge();
    }

    // The fields' texts are the only store of the three numbers; they are read afresh for each
    // computation. A text that cannot be read counts as 0, so an emptied amount off simply takes
    // nothing off.
    double rate() const { return strToDouble(m_rate->text()); }
    double roundOff() const { return strToDouble(m_round->text()); }
    double deal() const { return strToDouble(m_deal->text()); }

    // Total 100, rate 0.8 and amount off 5 give a deal of 75. The rounded text written here is
    // also what later computations read back.
    void writeDeal() { m_deal->setText(roundToTotal(m_sumTotal * rate() - roundOff())); }
    // The same equation solved for the amount off: total 100, rate 0.8 and deal 70 give 10.
    void writeRound() { m_round->setText(roundToTotal(m_sumTotal * rate() - deal())); }

    // A new rate keeps the amount off and moves the deal total, whichever spreading choice is set.
    void rateEdited(const QString &text)
    {
        // An emptied rate means no discount; the field shows so, and typing goes on from there.
        if (text.isEmpty()) {
            m_rate->setText(QStringLiteral("1"));
            // With the 1 selected, the next key replaces it; otherwise typing 0.8 would run on
            // from the 1 and give 10.8.
            m_rate->selectAll();
        }
        // Runs after the empty case is repaired, so it computes with a rate of 1 and not with the
        // 0 of an empty text.
        writeDeal();
    }

    // Choosing 1 recomputes the deal from the rate and the amount off, replacing a deal typed
    // before. Choosing 0 keeps the deal and recomputes the amount off.
    void choiceChanged(int index)
    {
        m_choice = index;
        if (index == 1)
            writeDeal();
        else
            writeRound();
    }

    // Under choice 1 the values need not satisfy the equation of writeDeal: a rate of 0.8, no
    // amount off and a typed deal of 70 on a total of 100 are handed over as they are, so
    // calc_type has to be considered along with cart_total.
    QVariant answer() const
    {
        QVariantMap map;
        map.insert(QStringLiteral("discount"), rate());
        map.insert(QStringLiteral("round"), roundOff());
        map.insert(QStringLiteral("cart_total"), deal());
        map.insert(QStringLiteral("calc_type"), m_choice);
        return map;
    }

    // The undiscounted total, the fixed base of both linked computations.
    const double m_sumTotal;
    int m_choice;
    // Null until the constructor has made each field in turn. The edit handlers read several of
    // them, so none may run before all three exist.
    TextEditor *m_rate = nullptr;
    TextEditor *m_round = nullptr;
    TextEditor *m_deal = nullptr;
};

} // namespace

QCoro::Task<std::optional<DiscountAnswer>> showDiscountDialog(const BM &bill, DiscountDialogArgs args)
{
    // Checked before the panel is created, so that no widget is left without a dialog to hold it.
    if (!DialogEnv::root())
        co_return std::nullopt;
    ScaffoldDialogArgs scaffold;
    scaffold.barrierDismissible = false;
    scaffold.width = args.width;
    // The bill is read while the panel is constructed, before the wait begins, so the reference is
    // not used after the coroutine resumes.
    const QVariant result = co_await showScaffoldDialog(new DiscountPanel(bill), scaffold);
    // Tests validity and not the contents, so a saved answer full of zeros is still an answer.
    if (!result.isValid())
        co_return std::nullopt;
    const QVariantMap map = result.toMap();
    DiscountAnswer answer;
    answer.discount = map.value(QStringLiteral("discount")).toDouble();
    answer.round = map.value(QStringLiteral("round")).toDouble();
    answer.cartTotal = map.value(QStringLiteral("cart_total")).toDouble();
    answer.calcType = map.value(QStringLiteral("calc_type")).toLongLong();
    co_return answer;
}
