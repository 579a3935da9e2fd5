#pragma once

#include <QWidget>

#include <array>

class DotContainer;
class QVariantAnimation;

// The loading animation: five amber bars in a 50 × 50 box rising and falling one after another,
// driven by one repeating 0..1 controller that starts with the widget and ends with it.
class StaggeredDotsWave : public QWidget
{
    Q_OBJECT

public:
    explicit StaggeredDotsWave(QWidget *parent = nullptr);
    ~StaggeredDotsWave() override;

    QVariantAnimation *controller() const { return m_offsetController; }
    DotContainer *dot(int i) const { return m_dots.at(size_t(i)); }
    QSize sizeHint() const override;

private:
    QVariantAnimation *m_offsetController;
    std::array<DotContainer *, 5> m_dots{};
};
