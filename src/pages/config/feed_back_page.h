#pragma once

#include "entity/base/img_data.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

class ExButton;
class SelectImage;
class TextEditor;

// Sends the user's comments, optionally one picture and a way to reach the user, to the maker's
// service; under the card a line offers the maker's service number to call. The page goes back
// once the service has the comments. Nothing is remembered between openings.
class FeedBackPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FeedBackPage";
    using Args = NoRouteArgs;

    // Where the picture is stored, below the firm's id.
    static const QString kPictureFolder;

    explicit FeedBackPage(QWidget *parent = nullptr);

    TextEditor *contentField() const { return m_contentField; }
    TextEditor *contactField() const { return m_contactField; }
    SelectImage *pictureSlot() const { return m_pictureSlot; }
    ExButton *submitButton() const { return m_submit; }
    QWidget *dialLine() const { return m_dial; }
    const ImgData &picture() const { return m_picture; }
    // The submissions under way.
    int submitting() const { return m_submitting; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    QCoro::Task<void> submit();

    // Kept apart from the fields so that a rebuild keeps what was typed.
    QString m_content;
    QString m_contact;
    ImgData m_picture;
    TextEditor *m_contentField = nullptr;
    TextEditor *m_contactField = nullptr;
    SelectImage *m_pictureSlot = nullptr;
    ExButton *m_submit = nullptr;
    QWidget *m_dial = nullptr;
    int m_submitting = 0;
};
