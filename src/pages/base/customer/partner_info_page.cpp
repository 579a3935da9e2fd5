/*
 * Carries the steps of an editor that do not depend on the kind of partner. The static helpers
 * touch no page state and work without an instance, while closeSaved and leave are coroutines that
 * share m_busy: they raise it around a question, and leave does nothing while it is up. After a
 * question a QPointer tells whether the page still exists before a member is touched. Both finish
 * through Routes::back, closeSaved with the saved value and leave without one.
 */
#include "pages/base/customer/partner_info_page.h"

#include "entity/report/statement_list_entity.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "platform/file_opener.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/card/label_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/route/routes.h"

#include <QLabel>

QWidget *PartnerInfoPage::centredTitle(const QString &text)
{
    auto *t = new QLabel(text);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

void PartnerInfoPage::callPhone(const QString &phone)
{
    if (!phone.isEmpty())
        FileOpener::instance().open(telUrl(phone));
}

void PartnerInfoPage::openStatement(qint64 id, const QString &name, int type, std::optional<int> height)
{
    StatementListData row;
    row.id = id;
    row.name = name;
    row.type = type;
    const QVariant arguments = QVariant::fromValue(row);
    // The phone branch ends here, so height matters for the desktop dialog alone.
    if (!ENV::desktopMode) {
        Routes::inst().toNamed(QStringLiteral("StatementDetailPage"), arguments); // not awaited
        return;
    }
    // The statement is a desktop form, which this layer may not include: it is built by name.
    QWidget *form = Routes::inst().buildNamed(QStringLiteral("StatementDetailForm"), arguments);
    if (!form)
        return;
    ScaffoldDialogArgs args;
    args.title = tt(QStringLiteral("交易明细"));
    args.width = 1200;
    args.height = height;
    showScaffoldDialog(form, std::move(args)); // not awaited
}

QWidget *PartnerInfoPage::labelChips(const QList<CustomerLabelData> &labels, const QColor &color, int rowSpacing,
                                     const QString &boxName, const QString &chipName, std::function<void()> onTap)
{
    QWidget *box = nullptr;
    // onTap is tested before it is moved from; without a callback a plain widget keeps the chips
    // from looking clickable.
    if (onTap) {
        box = new ClickArea(std::move(onTap));
        box->setCursor(Qt::PointingHandCursor);
    } else {
        box = new QWidget;
    }
    box->setObjectName(boxName);
    auto *wrap = new WrapLayout(8, rowSpacing, box);
    wrap->setContentsMargins(15, 0, 15, 10);
    for (const CustomerLabelData &label : labels) {
        LabelCard::Params p;
        // A label without a name still gets its chip, with empty text.
        p.text = label.name.value_or(QString());
        p.fontSize = 12;
        p.padding = QMargins(10, 3, 10, 3);
        p.borderRadius = 12;
        p.color = color;
        p.borderColor = color;
        auto *chip = new LabelCard(std::move(p));
        if (!chipName.isEmpty())
            chip->setObjectName(chipName);
        wrap->addWidget(chip);
    }
    return box;
}

QCoro::Task<std::optional<QList<CustomerLabelData>>> PartnerInfoPage::chooseLabels(QString title,
                                                                                 QList<CustomerLabelData> labels)
{
    // The parameters are taken by value, so they live in the coroutine frame and can be moved on
    // whatever the caller does meanwhile.
    co_return co_await BatchEditTp::pickLabels(std::move(title), std::move(labels), {});
}

QCoro::Task<void> PartnerInfoPage::closeSaved(bool mayGoOn, QVariant saved, QString question)
{
    if (mayGoOn) {
        // A yes is remembered: the first save asks, the second finds m_continueChosen set and
        // clears at once. A no closes the page, so it needs no memory.
        if (!m_continueChosen) {
            const QPointer<PartnerInfoPage> self(this);
            ConfirmDialogArgs ask;
            ask.confirmTitle = tt(QStringLiteral("继续添加"));
            ask.cancelTitle = tt(QStringLiteral("不用"));
            m_busy = true;
            const bool more = co_await showConfirmDialog(question, std::move(ask));
            // The page can be destroyed while the question is open, and m_busy would be gone with
            // it.
            if (!self)
                co_return;
            m_busy = false;
            m_continueChosen = more;
        }
        if (m_continueChosen) {
            // back is not reached on this path, which is what keeps the page open for the next
            // record.
            clearForNext();
            co_return;
        }
    }
    Routes::inst().back(std::move(saved));
}

QCoro::Task<void> PartnerInfoPage::leave(bool ask)
{
    // A second request to leave is dropped, not queued, so two questions cannot stack and a
    // running save is not left behind.
    if (m_busy || m_saving)
        co_return;
    if (ask) {
        const QPointer<PartnerInfoPage> self(this);
        m_busy = true;
        const bool leave = co_await showConfirmDialog(tt(QStringLiteral("确认放弃输入的内容吗？")));
        if (!self)
            co_return;
        m_busy = false;
        if (!leave)
            co_return;
    }
    Routes::inst().back();
}
