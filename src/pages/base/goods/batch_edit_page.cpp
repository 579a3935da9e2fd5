/*
 * Carries the shared work of the batch edit pages: reading the list model's selection, drawing
 * preview rows and running the save. A page puts previewBox() in its body, which fills itself from
 * the virtual previewRows(); after an edit the page calls redrawPreview() to fill it again. To
 * save, a page hands a path and a body to saveBatch(), which asks, sends, and closes the page on
 * success. The page may be destroyed while that coroutine waits, so members are touched after a
 * wait only once the life guard has been checked.
 */
#include "pages/base/goods/batch_edit_page.h"

#include "model/goods_list_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Joins the runs of a data text; a character no name or code carries, dropped from the data.
const QString kDataMarker = QString(QChar(0x1F));
} // namespace

BatchEditPage::BatchEditPage(GoodsListModel &model, QWidget *parent) : InfoPageState(parent), m_model(model)
{
    // The pages are one white sheet with grey bands between their parts.
    backgroundColor = currentTheme().page.card;
}

qint64 BatchEditPage::selectedCount() const
{
    return m_model.selectedCount;
}

QList<GoodsListData> BatchEditPage::previewGoods() const
{
    // mid() copes with a shorter list: 5 chosen goods give 5, 30 give the first 20.
    return m_model.selectedGoods.mid(0, kPreviewRows);
}

Json BatchEditPage::idList() const
{
    Json ids = Json::array();
    for (const GoodsListData &goods : m_model.selectedGoods)
        ids.push_back(jsonOf(goods.id.optional()));
    return ids;
}

bool BatchEditPage::editAll() const
{
    return m_model.editAll;
}

QString BatchEditPage::questionText() const
{
    const QString count = countText();
    // The warning starts at kSlowCount itself: 100 goods get the short text, 101 the one that says
    // it may be slow.
    const QString first = selectedCount() < kSlowCount ? ttArgs(QStringLiteral("你选择了%s个货品, "), {count})
                                                       : ttArgs(QStringLiteral("你选择了%s个货品, 可能比较慢, "), {count});
    return ttArgs(QStringLiteral("%s确认进行批量修改吗？"), {first});
}

// The arguments are taken by value because they must live in the coroutine across its waits;
// callers may drop the returned task and let it run on.
QCoro::Task<bool> BatchEditPage::saveBatch(QString path, Json body, QString successToast, Failure failure)
{
    if (m_saving)
        co_return false;
    // Asked before the question: without the right nothing is confirmed or sent.
    if (!UserRights::mayModifyGoods())
        co_return false;
    // Set before the first wait, so a second save asked for while the question is still open is
    // turned away too. Each later path on which the page still lives must reset it, or the page
    // could not save again.
    m_saving = true;
    QPointer<BatchEditPage> self(this);
    const Alive alive = m_life.watch();
    // The order matters: the question is awaited first, and only then is it checked whether the
    // page outlived it.
    if (!co_await showConfirmDialog(questionText()) || !alive || !self) {
        if (alive && self)
            m_saving = false;
        co_return false;
    }
    ToastHandle waiting =
        ToastHost::showWidget(new LoadingDialog, ToastPosition::Center, 1000 * 1000, true, ToastAnimation::Fade);
    Json query = Json::object();
    // The list's query goes along with the body, read after the question was answered.
    m_model.buildQueryParams(query);
    const FailureShown shown = failure == Failure::TipsDialog ? FailureShown::ByCaller : FailureShown::ByClient;
    const auto answer = co_await apiRequest<Json>(Method::POST, path, std::move(query), std::move(body),
                                                  {.failure = shown, .limitTimeOut = false});
    // The waiting box goes; a failure toast the client showed meanwhile stays.
    waiting.dismiss();
    // Checked after the waiting box is dismissed, so the box goes even when the page is gone;
    // m_saving belongs to the page and must not be written then.
    if (!alive || !self)
        co_return false;
    m_saving = false;
    // An answer without a code counts as code 0.
    if (answer.ok && answer.code.value_or(0) == 0) {
        // Only a page on top of the navigator is closed; otherwise back() would close whatever
        // lies above it. The success toast shows either way.
        if (Routes::inst().navigatorKey()->top() == this)
            Routes::inst().back(true);
        Toast::show(successToast);
        co_return true;
    }
    if (answer.ok) {
        // Accepted with a code of its own: the server's word, and the page stays for another try.
        Toast::show(answer.msg.value_or(QString()));
    } else if (failure == Failure::TipsDialog) {
        TipsDialogArgs tips;
        tips.content = tt(QStringLiteral("批量修改失败！")) + QLatin1Char('\n') + answer.msg.value_or(QString());
        co_await showTipsDialog(std::move(tips));
    }
    co_return false;
}

QColor BatchEditPage::markColor()
{
    // The highlight of the goods list's batch texts, the same in both modes.
    return QColor::fromRgba(0xFFFB7135);
}

SuperRichText *BatchEditPage::markedText(const QString &text, qreal size, std::optional<RichTextStyle> markStyle)
{
    SuperRichText::Options o;
    o.style.size = size;
    const RichTextStyle mark = markStyle.value_or(RichTextStyle{size, 700, markColor()});
    return new SuperRichText({MarkerText(kMarker, mark)}, text, o);
}

SuperRichText *BatchEditPage::previewCell(const QList<std::pair<QString, bool>> &runs, qreal size)
{
    QString text;
    for (const auto &[run, marked] : runs) {
        // The marker is taken out of the data first, since a stray one would shift the highlight
        // of everything after it. The runs {"A1", plain} and {"-X", marked} become A1, marker, -X,
        // marker. Empty runs are skipped, so no marker pair stands around nothing.
        QString part = run;
        part.remove(kDataMarker);
        if (part.isEmpty())
            continue;
        text += marked ? kDataMarker + part + kDataMarker : part;
    }
    SuperRichText::Options o;
    o.style.size = size;
    o.softWrap = false;
    o.maxLines = 1;
    o.overflow = TextOverflow::Ellipsis;
    auto *cell = new SuperRichText({MarkerText(kDataMarker, RichTextStyle{size, 700, markColor()})}, text, o);
    cell->setMinimumWidth(0);
    // With the width hint ignored, the cell's width comes from its share of the row, so a long
    // text is cut instead of pushing its neighbours aside.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return cell;
}

QLabel *BatchEditPage::previewText(const QString &text, qreal size)
{
    auto *label = new ElidedLabel(text);
    label->setFont(sysFont(size));
    return label;
}

QWidget *BatchEditPage::previewRow(const QList<Cell> &cells)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("batchPreviewRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 6, 15, 6);
    layout->setSpacing(8);
    for (const Cell &cell : cells)
        layout->addWidget(cell.widget, cell.share);
    return row;
}

QString BatchEditPage::countText() const
{
    return QString::number(selectedCount());
}

QWidget *BatchEditPage::previewLine(const QString &text)
{
    QLabel *line = plainLabel(text, 12, currentTheme().page.secondaryText);
    line->setObjectName(QStringLiteral("batchPreviewLine"));
    line->setWordWrap(true);
    return line;
}

QWidget *BatchEditPage::previewBox()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("batchPreview"));
    m_previewLayout = new QVBoxLayout(box);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_previewLayout->setSpacing(0);
    m_previewBox = box;
    // Needs both members set above; this first fill also shows data that arrived before the body
    // was built.
    redrawPreview();
    return box;
}

void BatchEditPage::redrawPreview()
{
    // m_previewLayout is a raw pointer owned by the box, so the guarded box pointer vouches for
    // both. Before the first build, or once the box is destroyed, there is nothing to redraw.
    if (!m_previewBox)
        return;
    retireLayoutItems(m_previewLayout);
    for (QWidget *row : previewRows()) {
        m_previewLayout->addWidget(row);
        m_previewLayout->addWidget(makeDivider(Qt::Horizontal));
    }
}
