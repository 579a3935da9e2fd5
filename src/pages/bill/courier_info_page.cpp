/*
 * Shows the tracking record of one parcel, either handed over by the caller or fetched by tracking
 * number. The body is built from m_logistics alone: while that is empty, it holds at most a
 * failure line. loadData fetches a record only when none was given and a number is known, then
 * stores the outcome and calls rebuild so that the body shows it. The copy button and the
 * courier's line act on the stored record, not on the texts of the labels.
 */
#include "pages/bill/courier_info_page.h"

#include "model/common_model.h"
#include "platform/file_opener.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kCopyGlyph = 0xE61C;

// Sizes and colours of the tracking page, read from the theme in force.
struct CourierPageStyle
{
    QColor text;
    QColor secondary;
    QColor divider;
    QColor link;
    QColor status = QColor::fromRgba(0xFF4CAF50); // the status and the latest step (green)
    double nameSize = 16;
    double textSize = 14.2;
    double smallSize = 12;
    int stepSpacing = 12;

    // Reads the theme at the time of the call; buildBody calls it on every build, so a rebuilt
    // body takes the colours then in force.
    static CourierPageStyle current()
    {
        const ThemeData &t = currentTheme();
        CourierPageStyle s;
        s.text = t.page.text;
        s.secondary = t.page.secondaryText;
        // The theme's divider is drawn on cards; on the page background it would not show.
        s.divider = t.page.secondaryText;
        // 90 of 255 leaves the secondary text colour about a third opaque, so the line stays
        // fainter than the texts around it.
        s.divider.setAlpha(90);
        s.link = t.primary;
        return s;
    }
};

// Makes a wrapping label, so long step texts grow downwards instead of widening the page; callers
// that need a single line switch the wrapping off again. The label has no parent until a layout
// takes it.
QLabel *text(const QString &t, double size, const QColor &color, QFont::Weight weight = QFont::Normal,
             const QString &name = {})
{
    auto *l = plainLabel(t, size, color, weight);
    l->setWordWrap(true);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}
} // namespace

// Only "code" is read, so a page opened this way has no record and has to fetch it. An argument
// that is not a map converts to an empty one and ends in the same error as an empty code.
Result<CourierInfoPage::Args> CourierInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const QString code = arguments.toMap().value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return makeError(QStringLiteral("no tracking number given"));
    Args args;
    args.code = code;
    return args;
}

CourierInfoPage::CourierInfoPage(const Args &args, QWidget *parent)
    : InfoPageState(parent), m_code(args.code), m_logistics(args.logistics)
{
    setObjectName(QStringLiteral("CourierInfoPage"));
}

// The trimmed code is the index into the names: " 3 " gives the fourth name, 已签收. A missing code
// or one like "abc" falls back to index 0, while a number outside 0 to 6, such as "7" or "-1", is
// returned as text. Reading code there needs no check, because an index out of range can only come
// from a code that was present and parsed.
QString CourierInfoPage::statusText(const std::optional<QString> &code)
{
    bool ok = false;
    const int n = code ? code->trimmed().toInt(&ok) : 0;
    const int index = ok ? n : 0;
    if (index < 0 || index > 6)
        return code->trimmed();
    // The position in this array is the status code, so the order is fixed, and the bound of 6
    // above has to change together with the number of names.
    const QString names[] = {tt(QStringLiteral("快递揽件")), tt(QStringLiteral("在途中")),
                             tt(QStringLiteral("正在派件")), tt(QStringLiteral("已签收")),
                             tt(QStringLiteral("派送失败")), tt(QStringLiteral("疑难减")),
                             tt(QStringLiteral("退件签收"))};
    return names[index];
}

QWidget *CourierInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("快递单查询")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Returns at once when a record was given or there is no number to ask for; m_failed then stays
// false and no failure line appears.
QCoro::Task<void> CourierInfoPage::loadData()
{
    if (m_logistics || m_code.isEmpty())
        co_return;
    // The page can be closed while the request runs. The guarded pointer turns null in that case,
    // and no member may be touched after the wait before it has been checked.
    QPointer<CourierInfoPage> self(this);
    m_loading = true;
    std::optional<LogisticsData> record = co_await CommonModel::loadLogistics(m_code);
    if (!self)
        co_return;
    m_loading = false;
    m_logistics = std::move(record);
    // Set before rebuild, since buildBody tells a failed query from one not yet answered by this
    // flag alone.
    m_failed = !m_logistics;
    rebuild();
}

QWidget *CourierInfoPage::buildBody()
{
    const CourierPageStyle s = CourierPageStyle::current();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 15, 20, 20);
    column->setSpacing(8);
    if (!m_logistics) {
        // Nothing to show yet, or the cloud had no record: say so instead of an empty page.
        if (m_failed) {
            auto *l = text(tt(QStringLiteral("物流信息查询失败")), s.textSize, s.secondary, QFont::Normal,
                           QStringLiteral("courierError"));
            l->setAlignment(Qt::AlignCenter);
            column->addWidget(l);
        }
        column->addStretch(1);
        return body;
    }
    const LogisticsData &d = *m_logistics;
    const QString colon = tt(QStringLiteral("："));

    auto *name = text(d.expName.value_or(QString()), s.nameSize, s.text, QFont::Bold, QStringLiteral("courierCompany"));
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);

    auto *numberRow = new QHBoxLayout;
    numberRow->addStretch(1);
    auto *number = text(tt(QStringLiteral("快递单号")) + colon + d.number.value_or(QString()), s.textSize, s.text,
                        QFont::Normal, QStringLiteral("courierNumber"));
    // Keeps the number on one line beside its copy button; the stretches on both sides centre the
    // pair.
    number->setWordWrap(false);
    numberRow->addWidget(number);
    ExIconButton::Params cp;
    cp.icon = kCopyGlyph;
    cp.iconSize = 18;
    cp.iconColor = currentTheme().primary;
    cp.onPressed = [this] { copyNumber(); };
    auto *copy = new ExIconButton(cp);
    copy->setObjectName(QStringLiteral("courierCopy"));
    numberRow->addWidget(copy);
    numberRow->addStretch(1);
    column->addLayout(numberRow);

    auto *status =
        text(statusText(d.deliverystatus), s.textSize, s.status, QFont::Bold, QStringLiteral("courierStatus"));
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);

    auto *line = new QFrame;
    line->setFixedHeight(1);
    // A plain widget paints its palette's Window colour only with this set; without it the
    // divider's colour would not be drawn.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, s.divider);
    line->setPalette(pal);
    column->addWidget(line);

    // The steps are shown in the order of the list, without sorting; the first one gets the status
    // colour and the others the normal text colour.
    for (qsizetype i = 0; i < d.list.size(); ++i) {
        const LogisticsDataList &step = d.list.at(i);
        column->addWidget(text(step.status.value_or(QString()), s.textSize, i == 0 ? s.status : s.text, QFont::Normal,
                               QStringLiteral("courierStep")));
        column->addWidget(text(step.time.value_or(QString()), s.smallSize, s.secondary, QFont::Normal,
                               QStringLiteral("courierStepTime")));
        column->addSpacing(s.stepSpacing);
    }

    // The courier's line dials the phone on a tap.
    auto *courier = new ClickArea([this] { callCourier(); });
    courier->setObjectName(QStringLiteral("courierContact"));
    courier->setCursor(Qt::PointingHandCursor);
    auto *courierRow = new QHBoxLayout(courier);
    courierRow->setContentsMargins(0, 0, 0, 0);
    auto *contact = text(tt(QStringLiteral("快递员")) + colon + d.courier.value_or(QString()) + QLatin1Char(' ') +
                             tt(QStringLiteral("联系方式")) + colon,
                         s.textSize, s.text, QFont::Normal, QStringLiteral("courierContactText"));
    contact->setWordWrap(false);
    // Lets a tap on the label reach the ClickArea around it; the phone label below needs the same.
    contact->setAttribute(Qt::WA_TransparentForMouseEvents);
    courierRow->addWidget(contact);
    // The phone is drawn as a link.
    auto *phone =
        text(d.courierPhone.value_or(QString()), s.textSize, s.link, QFont::Normal, QStringLiteral("courierPhone"));
    phone->setWordWrap(false);
    QFont underlined = phone->font();
    underlined.setUnderline(true);
    phone->setFont(underlined);
    phone->setAttribute(Qt::WA_TransparentForMouseEvents);
    courierRow->addWidget(phone);
    courierRow->addStretch(1);
    column->addWidget(courier);

    column->addWidget(text(tt(QStringLiteral("更新时间")) + colon + d.updateTime.value_or(QString()), s.textSize,
                           s.text, QFont::Normal, QStringLiteral("courierUpdateTime")));
    column->addStretch(1);
    return body;
}

// Takes the number from the record and not from m_code, which may be empty when the page was
// opened with a finished record.
void CourierInfoPage::copyNumber()
{
    const QString number = m_logistics ? m_logistics->number.value_or(QString()) : QString();
    QApplication::clipboard()->setText(number);
    uiToast(tt(QStringLiteral("已复制到剪贴板")));
}

void CourierInfoPage::callCourier()
{
    if (!m_logistics)
        return;
    // Trimmed first, so a phone of nothing but spaces counts as missing and the tap does nothing.
    const QString phone = m_logistics->courierPhone.value_or(QString()).trimmed();
    if (phone.isEmpty())
        return;
    // The system's dialler, where the system has one for "tel:" links; nothing otherwise.
    QUrl url;
    // Set in parts, the address becomes the scheme, a colon and the phone, without the slashes of
    // a web address: 12345 gives tel:12345.
    url.setScheme(QStringLiteral("tel"));
    url.setPath(phone);
    FileOpener::instance().open(url);
}
