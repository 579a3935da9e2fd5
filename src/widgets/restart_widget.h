#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Holds the tree that its builder makes. Restarting discards that tree and builds it again from
// scratch, so every screen below reads its settings (the text scale among them) anew; after the
// next frame the current language is applied again.
class RestartWidget : public QWidget
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *()>;
    explicit RestartWidget(Builder builder, QWidget *parent = nullptr);

    // Restarts the nearest RestartWidget above context; false when there is none.
    static bool restartApp(QWidget *context);
    void restart();

    QWidget *content() const { return m_content; }
    // Changes at every restart; the tree below was built under it.
    quint64 key() const { return m_key; }

Q_SIGNALS:
    void restarted();

private:
    void build();

    Builder m_builder;
    QPointer<QWidget> m_content;
    quint64 m_key = 0;
};
