#pragma once

#include <QColor>
#include <QList>
#include <QRgb>
#include <QWidget>

#include <array>

class QChart;
class QChartView;
class QPieSeries;

// The ten colours the ranked reports give their entries, in rank order; entry i takes colour
// i mod 10, and its chart section the same, so that a list and its chart read as one legend.
namespace RankPalette {
inline constexpr std::array<QRgb, 10> colours{0xFF716DA3, 0xFFEEA300, 0xFF79B477, 0xFF4A8BC6, 0xFF9570E9,
                                              0xFFFF8B8B, 0xFF9BAB29, 0xFF797B90, 0xFF60C8C8, 0xFFA09E6D};
QColor of(qsizetype index);
} // namespace RankPalette

// A ring of sections without titles or touch reaction, with an optional widget in its hole.
// Sections stand apart by a gap drawn in the background colour.
class DoughnutChart : public QWidget
{
    Q_OBJECT
public:
    struct Section
    {
        double value = 0; // a negative value draws as an empty section
        QColor color;
    };
    struct Params
    {
        int size = 100;
        double holeSize = 0.4; // of the ring's outer diameter
        int spacing = 3;
        int animationMs = 150;
    };

    explicit DoughnutChart(Params params, QWidget *parent = nullptr);

    void setSections(const QList<Section> &sections);
    // Placed over the hole, taken over; none removes the one there.
    void setCentre(QWidget *centre);

    QChartView *view() const { return m_view; }
    QPieSeries *series() const { return m_series; }
    QWidget *centre() const { return m_centre; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The gap between sections takes the colour the ring stands on.
    void applyGap();

    Params m_params;
    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QPieSeries *m_series = nullptr;
    QWidget *m_centre = nullptr;
};
