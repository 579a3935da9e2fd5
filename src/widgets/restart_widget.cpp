#include "widgets/restart_widget.h"

#include "util/language.h"
#include "util/soft_assert.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
quint64 nextKey()
{
    static quint64 key = 0;
    return ++key;
}
} // namespace

RestartWidget::RestartWidget(Builder builder, QWidget *parent) : QWidget(parent), m_builder(std::move(builder))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build();
}

void RestartWidget::build()
{
    m_key = nextKey();
    QWidget *built = m_builder ? m_builder() : nullptr;
    if (!built)
        built = new QWidget;
    layout()->addWidget(built);
    m_content = built;
}

bool RestartWidget::restartApp(QWidget *context)
{
    for (QWidget *w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *restartable = qobject_cast<RestartWidget *>(w)) {
            restartable->restart();
            return true;
        }
    }
    ERP_ASSERT(false && "no RestartWidget above the context", return false);
    return false;
}

void RestartWidget::restart()
{
    // The builder runs before the old tree goes, so it may move long-lived parts (the root
    // navigator) out of it; the old tree is deleted later because the caller lives inside it.
    QPointer<QWidget> old = m_content;
    if (old) {
        layout()->removeWidget(old);
        old->hide();
    }
    build();
    if (old)
        old->deleteLater();
    QTimer::singleShot(0, this, [] { Language::changeLan(); });
    Q_EMIT restarted();
}
