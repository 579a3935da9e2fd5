#include "widgets/area/select_server_area_widget.h"

#include "util/language.h"
#include "util/monotonic_clock.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSpeedGlyph = 0xEA1E;

// One area's row: a click anywhere on it chooses the area.
class AreaRow : public QWidget
{
public:
    explicit AreaRow(std::function<void()> onClick) : m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (click && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

} // namespace

SelectServerAreaWidget::SelectServerAreaWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectServerArea"));
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->addWidget(plainLabel(tt(QStringLiteral("请选择您所在的区域...")), 14, theme.components.textColor), 1);
    ExIconButton::Params speed;
    speed.icon = kSpeedGlyph;
    speed.text = buttonLabel(tt(QStringLiteral("测速")));
    speed.infoStyle = ButtonInfoStyle::RIT;
    speed.onPressed = [this] { refreshNetConnect(); };
    m_speedButton = new ExIconButton(speed);
    m_speedButton->setObjectName(QStringLiteral("areaSpeedTest"));
    header->addWidget(m_speedButton);
    column->addLayout(header);

    const QList<Area> &areas = ServerArea::list();
    for (int i = 0; i < areas.size(); ++i) {
        auto *row = new AreaRow([this, i] { choose(i); });
        row->setObjectName(QStringLiteral("areaRow%1").arg(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(10);
        auto *flag =
            new LoadAssetImage(areas[i].flagImage, 50, std::nullopt, ImageFit::contain, QStringLiteral("webp"));
        flag->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(flag);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = plainLabel(Language::trans(areas[i].title), 14, theme.components.textColor, QFont::Bold);
        name->setObjectName(QStringLiteral("areaName"));
        auto *speedLine = plainLabel(QString(), 13);
        speedLine->setObjectName(QStringLiteral("areaSpeed"));
        texts->addWidget(name);
        texts->addWidget(speedLine);
        line->addLayout(texts, 1);
        m_rows.append(row);
        m_speedLines.append(speedLine);
        column->addWidget(row);
    }
    column->addStretch(1);
    refreshRows();
    if (!areas.isEmpty() && areas.first().responseTime == 0)
        refreshNetConnect();
}

qint64 SelectServerAreaWidget::now()
{
    return clock ? clock() : monotonicNs() / 1'000'000;
}

std::optional<Area> SelectServerAreaWidget::areaOf(const QVariant &answer)
{
    if (!answer.canConvert<Area>())
        return std::nullopt;
    return answer.value<Area>();
}

QColor SelectServerAreaWidget::responseColor(int ms)
{
    if (ms <= 0)
        return QColor::fromRgba(0xFFA5A5A5);
    if (ms <= 700)
        return QColor::fromRgba(0xFF3BD26B);
    if (ms <= 3000)
        return QColor::fromRgba(0xFFEEA300);
    return QColor::fromRgba(0xFFE03E4E);
}

bool SelectServerAreaWidget::testing() const
{
    return m_testStartedAt && now() - *m_testStartedAt < testingMs;
}

void SelectServerAreaWidget::refreshNetConnect()
{
    if (testing())
        return;
    // The results land in the areas and outlive the sheet; only its redraw goes with it.
    ServerArea::refreshResponseTime(QPointer<QObject>(this), [this] { refreshRows(); });
    m_testStartedAt = now();
}

void SelectServerAreaWidget::refreshRows()
{
    const QList<Area> &areas = ServerArea::list();
    for (int i = 0; i < areas.size() && i < m_speedLines.size(); ++i) {
        QLabel *line = m_speedLines[i];
        line->setText(tt(QStringLiteral("网速")) + tt(QStringLiteral("：")) + areas[i].responseStr());
        QPalette pal = line->palette();
        pal.setColor(QPalette::WindowText, responseColor(areas[i].responseTime));
        line->setPalette(pal);
    }
}

void SelectServerAreaWidget::choose(int i)
{
    const QList<Area> &areas = ServerArea::list();
    if (i < 0 || i >= areas.size())
        return;
    popDialog(this, QVariant::fromValue(areas[i]));
}
