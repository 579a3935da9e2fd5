/*
 * Declares a plain page with a title bar, an icon and a message, whose two texts follow the
 * language.
 */
#pragma once

#include "widgets/route/routes.h"

#include <QStringView>
#include <QWidget>

class QLabel;

// The screen of an unknown route ("/notfound").
class UnknownPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"notfound";
    using Args = NoRouteArgs;

    explicit UnknownPage(QWidget *parent = nullptr);
    QString titleText() const;
    QString messageText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    // Both labels are children of the page, which deletes them.
    QLabel *m_title;
    QLabel *m_message;
};
