#pragma once

#include "network/server_area.h"
#include "pages/route_screen_fixture.h"
#include "support/object_store_standin.h"
#include "util/session.h"
#include "widgets/media/media_picker.h"
#include "widgets/picture_test_support.h"
#include "widgets/toast/toast.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

// The shop's editor screens over a desktop window against the stand-in, which also plays the
// picture host and the object store ("cos/"). Firm 42 is signed in; the file dialog answers with
// `chosen`.
class ShopEditorFixture : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        serveObjectStore(server, m_signKey, {QStringLiteral("cos/"), QStringLiteral("mall/")});
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        servePicturesFromStandin();
        // Changing the area points the client at the area's server; the stand-in stays it.
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        Session s = session();
        s.firmId = 42;
        setSession(std::move(s));
        fileDialogSeam().openFiles = [this](QString, QString, bool) -> QCoro::Task<QStringList> {
            co_return chosen.isEmpty() ? QStringList() : QStringList(chosen.takeFirst());
        };
    }

    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        Session s = session();
        s.firmId.reset();
        setSession(std::move(s));
        RouteScreenFixture::TearDown();
    }

    // A real PNG file to pick from the disk.
    QString pictureFile(const QString &name, QColor colour = Qt::red) const
    {
        const QString path = m_dir.filePath(name);
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // A stored picture the picture host serves.
    void storedPicture(const QString &name, QColor colour = Qt::darkCyan)
    {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(colour);
        server.onPicture(name, image);
    }

    // The names the store was asked to delete, over every delete request.
    QStringList deletedNames() const
    {
        QStringList out;
        for (const Json &body : server.bodiesTo(QStringLiteral("DELETE"), QStringLiteral("other/cos/delete")))
            for (const auto &name : body["cos_name_list"])
                out << QString::fromStdString(name.get<std::string>());
        return out;
    }
    // The names uploaded to the store, in order.
    QStringList uploadedNames() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            if (r.method == u"PUT" && r.path.startsWith(QLatin1String("cos/")))
                out << r.path.mid(4);
        return out;
    }
    // A new object name of this firm's shop pictures with the extension.
    static bool isNewName(const QString &name, const QString &extension)
    {
        static const QRegularExpression re(QStringLiteral(
            "^mall/42/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.(\\w+)$"));
        const auto m = re.match(name);
        return m.hasMatch() && m.captured(1) == extension;
    }

    // A toast with the text, through the dialogs' seam or on screen.
    bool toastShown(const QString &text) const
    {
        if (toastTexts().contains(text))
            return true;
        for (const QWidget *toast : ToastHost::toasts())
            if (ToastHost::messageOf(toast) == text)
                return true;
        return false;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Saves a picture of the window for a look.
    void grabTo(const QString &name) const
    {
        settle();
        saveShot(*root(), name);
    }

    QStringList chosen;
    QTemporaryDir m_dir;
};
