#pragma once

#include "entity/other/help_entity.h"

#include <QList>
#include <QWidget>

// The help strip at the bottom of the home tab: the desktop help topics of the firm's help list,
// each opening its video in the system browser, and "更多" for the help centre.
class HelpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWidget(QWidget *parent = nullptr);
    ~HelpWidget() override;

    // The topics shown, taken once at creation.
    const QList<HelpDataItems> &topics() const { return m_topics; }

private:
    QWidget *topicPanel(const HelpDataItems &topic) const;

    QList<HelpDataItems> m_topics;
};
