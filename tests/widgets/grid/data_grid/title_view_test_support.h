#pragma once

#include "grid_view_test_support.h"

#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"

#include <QImage>
#include <QMouseEvent>

// A grid with the colours an owner gives it, driven through its title strips with real mouse
// events; pictures of it land in /tmp for a look.
class TitleViewFixture : public GridViewFixture
{
protected:
    static constexpr QRgb kColumnBackground = 0xFFF4F6F8;
    static constexpr QRgb kBorder = 0xFFD9DDE3;
    static constexpr QRgb kGridBorder = 0xFFC4CAD2;
    static constexpr QRgb kIcon = 0xFF6B7785;
    static constexpr QRgb kEditing = 0xFFFFFDF0;
    static constexpr QRgb kDisabled = 0xFFE6E8EB;

    void SetUp() override
    {
        DataGridStyleConfig &s = settings.configuration.style;
        s.gridBackgroundColor = Qt::white;
        s.oddRowColor = Qt::white;
        s.activatedColor = QColor::fromRgba(0xFFE3F0FF);
        s.checkedColor = Qt::white;
        s.editingCellColor = QColor::fromRgba(kEditing);
        s.disabledFieldColor = QColor::fromRgba(kDisabled);
        s.iconColor = QColor::fromRgba(kIcon);
        s.gridBorderColor = QColor::fromRgba(kGridBorder);
        s.borderColor = QColor::fromRgba(kBorder);
        s.activatedBorderColor = QColor::fromRgba(0xFF2F80ED);
        s.inactivatedBorderColor = QColor::fromRgba(0xFFB0B8C4);
        s.columnBackgroundColor = QColor::fromRgba(kColumnBackground);
        s.columnTextStyle.color = QColor::fromRgba(0xFF333333);
        s.cellTextStyle.color = QColor::fromRgba(0xFF333333);
    }

    DataColumnsStrip *strip(DataGridStackName name = DataGridStackName::BodyColumns) const
    {
        return dynamic_cast<DataColumnsStrip *>(grid->part(name));
    }
    // The centre of a title on its strip.
    QPoint titleCentre(const QString &field, DataGridStackName name = DataGridStackName::BodyColumns) const
    {
        return strip(name)->titleRect(field).center();
    }
    // A point on a title's resize handle, near its end edge.
    QPoint handlePoint(const QString &field, DataGridStackName name = DataGridStackName::BodyColumns) const
    {
        const QRect r = strip(name)->titleRect(field);
        const bool ltr = sm->layoutState().isLTR();
        return QPoint(ltr ? r.right() - 5 : r.left() + 5, r.center().y());
    }
    void click(QWidget *w, QPoint at)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    // Moves with the left button held, as a user drags (QTest keeps the button state).
    void moveTo(QWidget *w, QPoint at) { QTest::mouseMove(w, at); }

    // The body is being scrolled by an animation (a title dragged against an edge).
    bool bodyScrollAnimating() const
    {
        const DataScrollPosition *body = sm->scrollState().scroll()->bodyRowsHorizontalPosition();
        return body && body->isAnimating();
    }

    // Every event added to the grid's event manager, as it comes.
    void recordEvents()
    {
        sm->eventManager()->listener([this](const DataGridEventPtr &e) { events.push_back(e); });
    }
    template <class E> int eventCount() const
    {
        int n = 0;
        for (const auto &e : events)
            n += dynamic_cast<E *>(e.get()) ? 1 : 0;
        return n;
    }

    QImage grab(QWidget *w, const char *png = nullptr) const
    {
        QImage img = w->grab().toImage();
        // Saved twice as large, for a look at the details.
        if (png)
            img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(QStringLiteral("/tmp/%1.png").arg(QLatin1String(png)));
        return img;
    }
    // Pixels of a colour inside a box of the picture.
    static int countColor(const QImage &img, const QRect &box, QRgb color, int tolerance = 0)
    {
        int n = 0;
        const QRect r = box.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                const QColor want = QColor::fromRgba(color);
                if (std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
                    std::abs(c.blue() - want.blue()) <= tolerance)
                    ++n;
            }
        }
        return n;
    }
    // Pixels clearly reddish or greenish (the sort marks are antialiased glyphs).
    static int countHue(const QImage &img, const QRect &box, bool red)
    {
        int n = 0;
        const QRect r = box.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                const int main = red ? c.red() : c.green();
                const int other = red ? std::max(c.green(), c.blue()) : std::max(c.red(), c.blue());
                if (main - other > 60)
                    ++n;
            }
        }
        return n;
    }

    std::vector<DataGridEventPtr> events;
};
