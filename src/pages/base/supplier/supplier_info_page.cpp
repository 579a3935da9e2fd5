/*
 * Shows one supplier's fields, keeps every edit in the model and saves from there. loadData()
 * fills the model first and then rebuilds the body, because the widgets copy the model's values
 * only while they are built; picking labels and clearing for the next supplier go through the same
 * rebuild. The widget pointers therefore refer to the latest body. The id taken from the arguments
 * decides between adding and changing, and after each wait the coroutines check that the page
 * still exists.
 */
#include "pages/base/supplier/supplier_info_page.h"

#include "model/supplier_info_model.h"
#include "util/pub_function.h"
#include "model/firm.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 14.2;

// A grey band that opens a group of rows.
QWidget *sectionBand(const QString &text, const QString &name)
{
    const PageStyle &st = currentTheme().page;
    auto *band = new QWidget;
    band->setObjectName(name);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(15, 12, 15, 6);
    row->addWidget(plainLabel(text, 13, st.secondaryText, QFont::Bold));
    row->addStretch(1);
    return band;
}


} // namespace

Result<SupplierInfoPage::Args> SupplierInfoPage::Args::fromVariant(const QVariant &arguments)
{
    return readArgs(arguments, QStringLiteral("supplier"), &Args::supplier);
}

SupplierInfoPage::SupplierInfoPage(const Args &args) : m_args(args), m_model(std::make_unique<SupplierInfoModel>())
{
    setObjectName(QStringLiteral("SupplierInfoPage"));
    // Fills the model before the load, so a body built early already has the preset values; the
    // last argument is true for a new supplier.
    presetModel(*m_model, m_args, !m_args.supplier);
}

SupplierInfoPage::~SupplierInfoPage() = default;

QWidget *SupplierInfoPage::title()
{
    return centredTitle(tt(QStringLiteral("供应商详情")));
}

QCoro::Task<void> SupplierInfoPage::loadData()
{
    QPointer<SupplierInfoPage> self(this);
    // Stays empty for a new supplier and also for a passed record without an id; the autofocus,
    // the statement and the save all go by it.
    m_supplierId = m_args.supplier ? m_args.supplier->id : std::nullopt;
    co_await m_model->loadSupplierInfo(m_args.supplier);
    if (!self)
        co_return;
    // Comes after the load, so that the loaded name cannot replace it.
    if (!m_args.initialName.isEmpty())
        m_model->nameText = m_args.initialName;
    m_loaded = true;
    // The editors of an earlier body still hold the values from before the load.
    rebuild();
    // Must follow the rebuild: buildBody() sets m_name to the new editor, and focus given to the
    // old one would be lost.
    if (!m_supplierId && m_name)
        m_name->focusField();
}

QWidget *SupplierInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    SupplierInfoModel &m = *m_model;
    const QPointer<SupplierInfoPage> self(this);

    // Makes one text row that starts from a model value and reports each change through onChanged.
    // The captures by reference are valid because the helper is called only while this method
    // runs; callbacks that outlive it capture this or a guarded pointer instead.
    auto field = [&](const QString &titleText, const QString &value, KeyboardType keyboard, int maxLength,
                     std::function<void(const QString &)> onChanged, QWidget *suffix = nullptr,
                     bool autofocus = false) {
        ItemEditor::Params p;
        p.title = plainLabel(titleText, kTextSize, st.text, QFont::Bold);
        p.titleWidth = 100;
        p.iniValue = value;
        p.keyboardType = keyboard;
        p.maxLength = maxLength;
        p.onChanged = std::move(onChanged);
        p.suffix = suffix;
        p.autofocus = autofocus;
        p.padding = QMargins(15, 4, 15, 4);
        return new ItemEditor(std::move(p));
    };

    QList<QWidget *> basic;
    auto *name = field(tt(QStringLiteral("供应商名称")), m.nameText, KeyboardType::text(), kMaxName,
                       [this](const QString &t) { m_model->nameText = t; }, nullptr, !m_supplierId);
    name->setObjectName(QStringLiteral("supplierName"));
    m_name = name->editor();
    basic << name;

    ExIconButton::Params cp;
    cp.text = plainLabel(tt(QStringLiteral("拨打")), 13, currentTheme().primary);
    // Reads the number from the model at the press, so it dials what is in the field now and not
    // what stood there when the body was built.
    cp.onPressed = [self] {
        if (self)
            callPhone(self->m_model->telText);
    };
    m_call = new ExIconButton(std::move(cp));
    m_call->setObjectName(QStringLiteral("supplierCall"));
    // Sets the state at build time; the phone field's callback keeps it in step while typing.
    m_call->setVisible(!m.telText.isEmpty());
    auto *tel = field(
        tt(QStringLiteral("电话")), m.telText, KeyboardType::number(), kMaxTel,
        [this](const QString &t) {
            m_model->telText = t;
            if (m_call)
                m_call->setVisible(!t.isEmpty());
        },
        m_call);
    tel->setObjectName(QStringLiteral("supplierTel"));
    m_tel = tel->editor();
    basic << tel;

    auto *email = field(tt(QStringLiteral("电子邮箱")), m.emailText, KeyboardType::text(), kMaxEmail,
                        [this](const QString &t) { m_model->emailText = t; });
    email->setObjectName(QStringLiteral("supplierEmail"));
    m_email = email->editor();
    basic << email;

    auto *comment = field(tt(QStringLiteral("备注")), m.commentText, KeyboardType::text(), kMaxComment,
                          [this](const QString &t) { m_model->commentText = t; });
    comment->setObjectName(QStringLiteral("supplierComment"));
    m_comment = comment->editor();
    basic << comment;

    QList<QWidget *> other;
    // Either an editor or a summary, depending on the account total in the model.
    other << payableRow();

    ClickItem::Params lp;
    lp.title = tt(QStringLiteral("属性"));
    lp.titleStyle = TextStyle{kTextSize, QFont::Bold};
    lp.value = QString();
    lp.hint = QString();
    lp.padding = QMargins(15, 0, 0, 0);
    lp.onTap = [self] {
        if (self)
            self->pickLabels(); // not awaited
    };
    m_labelRow = new ClickItem(std::move(lp));
    m_labelRow->setObjectName(QStringLiteral("supplierLabels"));
    other << m_labelRow;
    // The chips are built from the list as it is now, which is why a new pick needs a rebuild.
    if (!m.labelList.isEmpty())
        other << labelChips(m.labelList, currentTheme().primary, 6, QStringLiteral("supplierLabelChips"));

    StatusBar::Params sp;
    sp.title = plainLabel(tt(QStringLiteral("状态")), kTextSize, st.text, QFont::Bold);
    sp.titleWidth = 100;
    sp.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
    sp.status = m.status;
    sp.padding = QMargins(15, 0, 15, 0);
    sp.onChanged = [this](bool on) { m_model->status = on; };
    m_status = new StatusBar(std::move(sp));
    m_status->setObjectName(QStringLiteral("supplierStatus"));
    other << m_status;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(10, 0, 10, 15);
    column->setSpacing(0);
    column->addWidget(sectionBand(tt(QStringLiteral("基本信息")), QStringLiteral("supplierBasicBand")));
    column->addWidget(FieldCard::column(basic));
    column->addWidget(sectionBand(tt(QStringLiteral("其他信息")), QStringLiteral("supplierOtherBand")));
    column->addWidget(FieldCard::column(other));
    column->addStretch(1);
    return body;
}

// Chooses between two rows. Without bills and payments the opening payable can be typed; as soon
// as there is one of either, the row becomes a summary that opens the statement. With 0 bills and
// 1 payment, for example, the summary is shown.
QWidget *SupplierInfoPage::payableRow()
{
    const PageStyle &st = currentTheme().page;
    const SupplierInfoModel &m = *m_model;
    const QPointer<SupplierInfoPage> self(this);
    const std::optional<AcntTotalData> &total = m.accountTotal;
    // A missing account total counts as no bills and no payments, which leads to the editor.
    const qint64 bills = total ? total->billCount : 0;
    const qint64 payments = total ? total->acntCount : 0;
    // Both are reset first, because only one of the rows is built and the pointer to the other
    // would still refer to the previous body.
    m_payable = nullptr;
    m_total = nullptr;
    if (bills < 1 && payments < 1) {
        ItemEditor::Params p;
        p.title = plainLabel(tt(QStringLiteral("期初应付")), kTextSize, st.text, QFont::Bold);
        p.titleWidth = 100;
        p.iniValue = m.iniDebtText;
        p.keyboardType = KeyboardType::number(true, true);
        // Falls back to 2 decimals when the configuration holds no value.
        p.decimal = int(Firm::cfg().decimalTotal.optional().value_or(2));
        p.maxLength = kMaxPayable;
        p.padding = QMargins(15, 4, 15, 4);
        p.onChanged = [this](const QString &t) { m_model->iniDebtText = t; };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(QStringLiteral("supplierPayable"));
        m_payable = editor->editor();
        return editor;
    }
    // From here on the total is present: one of the counts reached 1, which it cannot do without a
    // total. That makes the direct access below valid.
    TotalText::Params tp;
    // Comes from the passed record, not from the model, and shows 0 when the record has no debt
    // value.
    tp.total = m_args.supplier ? m_args.supplier->debt.value_or(0.0) : 0.0;
    tp.totalStyle = TextStyle{kTextSize, QFont::Bold};
    auto *value = new TotalText(std::move(tp));
    value->setObjectName(QStringLiteral("supplierDebt"));
    // The account total answers every member with 0 when it leaves one out.
    const QString counts =
        ttArgs(QStringLiteral("交易%s单%s\n付款%s笔%s"),
               {QString::number(total->billCount), roundToCurrency(total->billTotal), QString::number(total->acntCount),
                roundToCurrency(-total->acntTotal)});
    // The payment sum in this text has its sign turned: an account total of -500 is shown as 500.
    auto *trailing = plainLabel(counts, 12, st.secondaryText);
    trailing->setObjectName(QStringLiteral("supplierCounts"));
    trailing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trailing->setContentsMargins(0, 0, 15, 0);
    ClickItem::Params cp;
    cp.title = tt(QStringLiteral("累计应付"));
    cp.titleStyle = TextStyle{kTextSize, QFont::Bold};
    cp.valueWidget = value;
    cp.trailing = trailing;
    cp.padding = QMargins(15, 0, 0, 0);
    // Without a stored id there is no statement to open, so the tap does nothing.
    cp.onTap = [self] {
        if (self && self->m_supplierId)
            openStatement(*self->m_supplierId, self->m_model->nameText, 0, kStatementHeight);
    };
    m_total = new ClickItem(std::move(cp));
    m_total->setObjectName(QStringLiteral("supplierTotal"));
    return m_total;
}

QCoro::Task<void> SupplierInfoPage::pickLabels()
{
    QPointer<SupplierInfoPage> self(this);
    auto picked = co_await chooseLabels(tt(QStringLiteral("供应商属性")), m_model->labelList);
    // No result means the choice was given up; the labels then stay as they were. An empty list is
    // a result and removes them all.
    if (!self || !picked)
        co_return;
    m_model->labelList = std::move(*picked);
    rebuild();
}

void SupplierInfoPage::onSaveInfo()
{
    save(); // not awaited
}

void SupplierInfoPage::onCancelInfo()
{
    // Tells the base page whether a supplier without a stored id is being left.
    leave(!m_args.supplier || !m_args.supplier->id); // not awaited
}

QCoro::Task<void> SupplierInfoPage::save()
{
    // Keeps a second press from starting another save while one is waiting, or while the base page
    // is busy.
    if (m_saving || m_busy)
        co_return;
    if (m_model->nameText.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("必须输入供应商名")));
        co_return;
    }
    // Taken before the wait, since the page may be closed while the request is running and no
    // member may be touched after that.
    QPointer<SupplierInfoPage> self(this);
    m_saving = true;
    const std::optional<SupplierData> saved = co_await m_model->saveSupplierInfo(m_supplierId);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so a refused save can be tried again.
    m_saving = false;
    // A refusal or a failed check has been told; the page stays with what was typed.
    if (!saved)
        co_return;
    // The offer to go on needs both a new supplier and an opener that asked for it; a changed
    // supplier never gets it.
    co_await closeSaved(!m_supplierId && m_args.continueAdding, QVariant::fromValue(*saved), tt(QStringLiteral("供应商保存成功！是否继续添加？")));
}

void SupplierInfoPage::clearForNext()
{
    // What belongs to one supplier goes; e-mail, labels and status stay for the next.
    m_model->nameText.clear();
    m_model->telText.clear();
    m_model->iniDebtText.clear();
    m_model->commentText.clear();
    m_model->discountText.clear();
    scrollController->verticalScrollBar()->setValue(0);
    // The fields were emptied in the model only; the rebuild brings that to the editors and
    // replaces m_name, so the focus is set afterwards.
    rebuild();
    if (m_name)
        m_name->focusField();
}
