/*
 * Edits one account subject: its name, its order number and, for settlement accounts, an opening
 * balance per shop account. Typed values are copied into members on every edit, and save reads
 * those members, not the editors. This matters because the openings arrive after the first build
 * and the page is then rebuilt with new editors. A subject in the arguments makes save update it,
 * none makes it create one under parCode. Callers can use open or create to wait for the saved
 * item.
 */
#include "pages/base/subject/subject_info_page.h"

#include "entity/report/finance_total_entity.h"
#include "model/bill/bill_subject.h"
#include "model/subject_model.h"
#include "pages/report/finance/finance_detail_page.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 14.2;
constexpr qreal kCodeSize = 13.6;
constexpr qreal kNoteSize = 11;
constexpr int kArrowGlyph = 0xE70C;
const QColor kAmountColor = QColor::fromRgba(0xFFFFA000);

// Subjects under this parent are the settlement accounts: they alone load and show opening
// balances, and Enter in their name field doesn't save.
const QString kAccountParent = QStringLiteral("10");

QString colon(const QString &label)
{
    return label + tt(QStringLiteral("："));
}

// The order field as the server takes it: a whole number, 0 when empty or unreadable.
qint64 orderOf(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are dropped, so " 12 " gives 12, while "3.5" is no whole number and gives
    // 0.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// Reads just the parent code and doesn't fail: arguments that are no map act like an empty one and
// leave the defaults. An existing subject can't be passed this way.
Result<SubjectInfoPage::Args> SubjectInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("parCode")))
        args.parCode = map.value(QStringLiteral("parCode")).toString();
    return args;
}

// Names the kind of subject for messages. Any parent other than the two tested here counts as an
// expense.
QString SubjectInfoPage::kindName(const QString &parCode)
{
    if (parCode == kAccountParent)
        return tt(QStringLiteral("结算账户"));
    if (parCode == QLatin1String("6003"))
        return tt(QStringLiteral("收入"));
    return tt(QStringLiteral("费用"));
}

SubjectInfoPage::SubjectInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("SubjectInfoPage"));
    // The entries are there for the first build, before the load runs.
    if (m_args.subject) {
        m_nameText = m_args.subject->name;
        // A subject without a sort number leaves the order text as it was, so no 0 is shown for
        // it.
        if (m_args.subject->sortId)
            m_orderText = QString::number(*m_args.subject->sortId);
    }
}

SubjectInfoPage::~SubjectInfoPage() = default;

// Opens the page and waits for it to close. The result is a null pointer when the page was left
// without saving, so callers must test it.
QCoro::Task<std::shared_ptr<SubjectItem>> SubjectInfoPage::open(Args args, std::optional<int> width)
{
    ToOptions options;
    if (width)
        options.width = *width;
    const QVariant result = co_await Routes::inst().to<SubjectInfoPage>(std::move(args), std::move(options));
    // Leaving gives a value of another type or none; the exact type is compared before it is read.
    if (result.metaType() != QMetaType::fromType<std::shared_ptr<SubjectItem>>())
        co_return std::shared_ptr<SubjectItem>();
    co_return result.value<std::shared_ptr<SubjectItem>>();
}

QCoro::Task<std::shared_ptr<SubjectItem>> SubjectInfoPage::create(QString parCode, std::optional<int> width)
{
    Args args;
    args.parCode = std::move(parCode);
    co_return co_await open(std::move(args), width);
}

// Returns the opening editors in the order of m_openings. An entry is null if its widget has
// already been destroyed.
QList<TextEditor *> SubjectInfoPage::openingFields() const
{
    QList<TextEditor *> out;
    for (const QPointer<TextEditor> &f : m_openingFields)
        out.append(f.data());
    return out;
}

// Loads the opening balances of a settlement account and rebuilds the page to show them. Other
// kinds of subject return at once without a request.
QCoro::Task<void> SubjectInfoPage::loadData()
{
    if (m_args.parCode != kAccountParent)
        co_return;
    const QPointer<SubjectInfoPage> self(this);
    const QString code = m_args.subject ? m_args.subject->code : QString();
    // A failed request was told by the client and leaves the second card empty.
    QList<ShopInitAcntData> openings = co_await SubjectModel::loadShopInitAccountList(code);
    // The user may have left during the request; the reply is then dropped.
    if (!self)
        co_return;
    m_openings = std::move(openings);
    m_openingsLoaded = true;
    rebuild();
}

QWidget *SubjectInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("科目详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Builds the code, name, amount and order rows. The name and order start from the member texts, so
// a rebuild keeps what was typed before it.
QWidget *SubjectInfoPage::buildMainCard()
{
    const PageStyle &st = currentTheme().page;
    auto labelled = [&](const QString &label, QWidget *value) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(0);
        QLabel *title = plainLabel(label, kTextSize, st.text);
        title->setFixedWidth(kTitleWidth);
        line->addWidget(title);
        line->addWidget(value, 1);
        // The layout is returned with the row because the amount row may still get an arrow at its
        // end.
        return std::pair{row, line};
    };

    const bool isNew = !m_args.subject;
    auto [codeRow, codeLine] = labelled(
        colon(tt(QStringLiteral("科目代码"))), plainLabel(isNew ? QStringLiteral("---") : m_args.subject->code, kCodeSize, st.secondaryText));
    codeRow->setObjectName(QStringLiteral("subjectCodeRow"));

    ItemEditor::Params np;
    np.title = plainLabel(tt(QStringLiteral("名称（必填）")) + tt(QStringLiteral("：")), kTextSize, st.text);
    np.titleWidth = kTitleWidth;
    np.iniValue = m_nameText;
    np.autofocus = isNew;
    np.textInputAction = TextInputAction::Next; // Enter moves on in every case
    np.onChanged = [this](const QString &text) { m_nameText = text; };
    np.onSubmitted = [this](const QString &) {
        // A settlement account's openings come below the name: Enter only moves there.
        if (m_args.parCode != kAccountParent)
            save(); // not awaited
    };
    auto *name = new ItemEditor(std::move(np));
    name->setObjectName(QStringLiteral("subjectName"));
    m_name = name->editor();

    const bool account = m_args.parCode == kAccountParent;
    const std::optional<double> total = m_args.subject ? m_args.subject->total : std::nullopt;
    TotalText::Params tp;
    // A new subject, or one without a total, shows 0 here.
    tp.total = total.value_or(0);
    tp.totalStyle = TextStyle{14.2, QFont::Bold, kAmountColor};
    tp.textAlign = Qt::AlignLeft;
    auto *amount = new QWidget;
    auto *amountLine = new QHBoxLayout(amount);
    amountLine->setContentsMargins(0, 0, 0, 0);
    auto *totalText = new TotalText(std::move(tp));
    totalText->setObjectName(QStringLiteral("subjectTotal"));
    amountLine->addWidget(totalText);
    amountLine->addStretch(1);
    auto [amountRow, amountRowLine] = labelled(colon(account ? tt(QStringLiteral("余额")) : tt(QStringLiteral("总额"))), amount);
    amountRow->setObjectName(QStringLiteral("subjectAmountRow"));
    if (!ENV::desktopMode) {
        // The phone layout opens the subject's ledger from here.
        auto *arrow = new QLabel(IconFont::glyph(kArrowGlyph));
        arrow->setFont(IconFont::font(16));
        QPalette pal = arrow->palette();
        pal.setColor(QPalette::WindowText, st.secondaryText);
        arrow->setPalette(pal);
        amountRowLine->addWidget(arrow);
        // The row is a plain widget without a click signal, so its mouse events are caught by the
        // filter. On the desktop it gets neither arrow nor filter, and a click does nothing.
        amountRow->installEventFilter(this);
    }
    // Each build replaces this pointer, so eventFilter compares with the row now on the page.
    m_amountRow = amountRow;

    ItemEditor::Params op;
    op.title = plainLabel(colon(tt(QStringLiteral("序号"))), kTextSize, st.text);
    op.titleWidth = kTitleWidth;
    op.iniValue = m_orderText;
    op.keyboardType = KeyboardType::number();
    op.textInputAction = TextInputAction::Next;
    op.onChanged = [this](const QString &text) { m_orderText = text; };
    auto *order = new ItemEditor(std::move(op));
    order->setObjectName(QStringLiteral("subjectOrder"));
    m_order = order->editor();

    return FieldCard::column({codeRow, name, amountRow, order});
}

// Makes one amount field for each loaded opening. Before the load has finished, or when it brought
// nothing, the card has no rows.
QWidget *SubjectInfoPage::buildOpeningCard()
{
    const PageStyle &st = currentTheme().page;
    // The list is started again for each build, so it matches the rows of this card.
    m_openingFields.clear();
    QList<QWidget *> rows;
    for (qsizetype i = 0; i < m_openings.size(); ++i) {
        ItemEditor::Params p;
        p.title =
            plainLabel(ttArgs(QStringLiteral("%s此账户\n期初余额："), {m_openings[i].name}), kTextSize, st.text);
        p.titleWidth = kTitleWidth;
        p.iniValue = roundToTotal(m_openings[i].total);
        p.keyboardType = KeyboardType::number(true, true);
        p.textInputAction = TextInputAction::Next;
        p.onChanged = [this, i](const QString &text) {
            // The callback knows its opening by index. loadData can replace the list with a
            // shorter one while the old editors still exist, so the index is checked before it is
            // used.
            if (i < m_openings.size())
                m_openings[i].total = strToDouble(text);
        };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(QStringLiteral("subjectOpening"));
        m_openingFields.append(editor->editor());
        rows.append(editor);
    }
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("subjectOpenings"));
    return card;
}

QWidget *SubjectInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 15);
    column->setSpacing(10);
    // The main card is built for every subject; the note and the openings follow for settlement
    // accounts only.
    column->addWidget(buildMainCard());
    if (m_args.parCode == kAccountParent) {
        QLabel *note =
            plainLabel(QStringLiteral("    ") + tt(QStringLiteral("期初余额指你正式启用软件前，你机构此账户上有多少钱。")),
                       kNoteSize, currentTheme().page.secondaryText);
        note->setWordWrap(true);
        note->setObjectName(QStringLiteral("subjectOpeningNote"));
        column->addWidget(note);
        column->addWidget(buildOpeningCard());
    }
    column->addStretch(1);
    return body;
}

bool SubjectInfoPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amountRow && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openLedger();
        // A handled click ends here, while other buttons and events go on to the base class.
        return true;
    }
    return InfoPageState::eventFilter(watched, event);
}

// Opens the finance details of this subject, limited to its shop. A new subject, or one whose
// total is missing or 0, opens nothing.
void SubjectInfoPage::openLedger()
{
    if (!m_args.subject || m_args.subject->total.value_or(0) == 0)
        return;
    const SubjectAccountData &s = *m_args.subject;
    FinanceDetailPage::Args args;
    args.line.subjectName = s.name;
    args.line.subjectCode = s.code;
    args.line.total = s.total;
    args.line.shopId = s.shopId;
    args.shopId = s.shopId;
    (void)Routes::inst().to<FinanceDetailPage>(std::move(args));
}

void SubjectInfoPage::onSaveInfo()
{
    save(); // not awaited
}

// Checks the name, sends the subject and then either closes the page or clears it for the next
// entry. The name is tested before the lock is taken, so the early return has no lock to release.
QCoro::Task<void> SubjectInfoPage::save()
{
    // One save at a time: a second one would create the subject twice.
    if (m_saving)
        co_return;
    // Blanks count as a name; the server keeps its own rules on them.
    const QString name = m_nameText;
    if (name.isEmpty()) {
        uiToast(ttArgs(QStringLiteral("必须输入%s名称!"), {kindName(m_args.parCode)}));
        co_return;
    }
    m_saving = true;
    const QPointer<SubjectInfoPage> self(this);
    const qint64 order = orderOf(m_orderText);
    // An existing subject is addressed by its own code, a new one by its parent's. Both send the
    // openings, whose totals were updated as the user typed.
    const std::optional<SavedSubject> saved =
        m_args.subject ? co_await SubjectModel::putSubject(name, m_args.subject->code, m_openings, order)
                       : co_await SubjectModel::postSubject(name, m_args.parCode, m_openings, order);
    if (!self)
        co_return;
    // Released before the answer is examined, so a refused save can be tried again.
    m_saving = false;
    // A refusal was shown by the client; an answer without the code gives no usable money line,
    // and the page stays with what was typed.
    if (!saved || saved->code.isEmpty())
        co_return;
    // In continuous mode the page stays open for the next subject and just the name is emptied;
    // the order number stays. Settlement accounts close even in this mode.
    if (m_args.continuous && m_args.parCode != kAccountParent) {
        uiToast(tt(QStringLiteral("保存成功！")));
        // The member is cleared as well as the editor, since the next save reads the member.
        m_nameText.clear();
        if (m_name) {
            m_name->setText(QString());
            m_name->focusField();
        }
        co_return;
    }
    // The result carries the code and name from the server's answer, in the shared pointer type
    // that open looks for.
    auto item = std::make_shared<SubjectItem>();
    item->code = saved->code;
    item->name = saved->name;
    // Another page may have been opened above this one during the request, for example the ledger.
    // Going back would then close that page, so the result is handed over only while this page is
    // on top.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(item));
}
