/*
 * Lays out one customer as a picture, a text and a call button, and opens the customer's page on a
 * press. Picture and text let the mouse through to the row, while the button keeps its own
 * presses. Opening runs through openCustomer into a coroutine that holds only the customer's id,
 * so it does not depend on the row that started it.
 */
#include "pages/home/block/customer_block_row.h"

#include "model/cust_info_model.h"
#include "widgets/editor/text_editor.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/home/block/block_parts.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>

namespace {

constexpr int kCallGlyph = 0xE62B;
constexpr double kImageSize = 44;

// Takes the id by value, so that it lives in the coroutine's frame across the wait. No widget is
// used here, and the row may be gone by the time the answer is in.
QCoro::Task<void> loadAndOpen(qint64 id)
{
    const std::optional<CustomerData> customer = co_await CustInfoModel::loadCustomerInfo(id);
    // When no customer comes back, it ends without opening a page or showing a message.
    if (!customer)
        co_return;
    co_await Routes::inst().to<CustomerInfoPage>({.customer = customer});
}

} // namespace

// The handler copies the id and calls a static method, so it needs neither params nor the row's
// members, which are not set up yet at this point.
CustomerBlockRow::CustomerBlockRow(Params params, QWidget *parent)
    : ClickArea([id = params.id] { openCustomer(id); }, parent)
{
    setObjectName(QStringLiteral("customerBlockRow"));
    setCursor(Qt::PointingHandCursor);

    LoadImageArgs image;
    image.path = params.img;
    image.width = kImageSize;
    image.height = kImageSize;
    image.fit = ImageFit::cover;
    image.borderRadius = CornerRadii::all(5);
    image.margin = QMargins(2, 8, 8, 8);
    m_image = new LoadImage(std::move(image));
    m_image->setObjectName(QStringLiteral("customerBlockImage"));
    // The picture belongs to the row: a press on it opens the customer, not the picture viewer.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);

    SuperRichText::Options options;
    options.style = params.style;
    m_text = new SuperRichText(params.markers, params.text, options);
    m_text->setObjectName(QStringLiteral("customerBlockText"));
    // Like the picture, the text leaves its presses to the row; otherwise the widest part of the
    // row might not open the customer.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);

    ExIconButton::Params call;
    call.icon = kCallGlyph;
    call.color = currentTheme().primary;
    // Keeps its own copy of the number, since params ends with the constructor.
    call.onPressed = [tel = params.tel] { BlockParts::dial(tel); };
    m_call = new ExIconButton(std::move(call));
    m_call->setObjectName(QStringLiteral("customerBlockCall"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_image, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // Given only a vertical alignment, the text fills the width of its share; picture and button
    // are held to the outer edges of theirs.
    row->addWidget(m_text, 4, Qt::AlignVCenter);
    row->addWidget(m_call, 1, Qt::AlignRight | Qt::AlignVCenter);
}

void CustomerBlockRow::openCustomer(std::optional<qint64> id)
{
    if (!id)
        return;
    // A QCoro task starts running at the call and goes on after the returned object is dropped, so
    // the load completes although nobody waits for it.
    loadAndOpen(*id); // not awaited
}
