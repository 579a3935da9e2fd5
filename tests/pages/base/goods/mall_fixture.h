#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/goods_info_model.h"
#include "support/default_goods_setup.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"
#include "support/object_store_standin.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

// The shop section's screens on a desktop window against the stand-in, which also plays the
// picture host and the object store ("cos/"). The file dialog answers with `chosen`; the goods
// model is the test's, as the editor page would hand it over.
class MallFixture : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The store and the picture host take no API signature.
        serveObjectStore(server, m_signKey, {QStringLiteral("cos/"), QStringLiteral("goods/")});
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        servePicturesFromStandin();
        // Changing the area points the client at the area's server; the stand-in stays it.
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        server.onJson("GET", "base/goods/duplicate_check", Json{{"retCode", 0}, {"msg", "ok"}});
        Session s = session();
        s.firmId = 42;
        setSession(std::move(s));
        setDefaultGoodsUnitAndClass();
        Firm::data.modifyGoods = true;
        Firm::config->specTypeName = QStringLiteral("规格");
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        fileDialogSeam().openFiles = [this](QString, QString, bool multiple) -> QCoro::Task<QStringList> {
            dialogs << multiple;
            co_return QStringList(chosen);
        };
        model = std::make_unique<GoodsInfoModel>();
        model->nameCtrl = QStringLiteral("保温杯");
        model->codeCtrl = QStringLiteral("B-01");
    }

    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        BillScreenFixture::TearDown();
        model.reset();
        Session s = session();
        s.firmId.reset();
        setSession(std::move(s));
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
    }

    // A real PNG file picked from the disk.
    QString pictureFile(const QString &name, QColor colour = Qt::red) const
    {
        const QString path = m_dir.filePath(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QStringList pictureFiles(const QString &prefix, int count) const
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << pictureFile(prefix + QString::number(i) + ".png");
        return out;
    }
    // A file of exactly `bytes` bytes (sparse).
    QString fileOfSize(const QString &name, qint64 bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(bytes));
        return path;
    }

    // The goods as loaded for editing: its id, and stored pictures as the loader makes them.
    void loadStored(const QStringList &detailNames)
    {
        model->goodsInfo.id = 31;
        model->detailImgList.clear();
        for (const QString &name : detailNames)
            model->detailImgList << ImgData::net(name);
    }

    // Saves the model as the editor page does; the saved record, none when refused.
    std::optional<GoodsListData> saveGoods(std::optional<qint64> id)
    {
        server.onJson(
            id ? "PUT" : "POST", "base/goods/info",
            Json{{"retCode", 0},
                 {"msg", "ok"},
                 {"data",
                  {{"id", id.value_or(77)}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", "保温杯"}}}});
        return QCoro::waitFor(model->saveGoodsInfo(id, Json::object()));
    }
    Json savedBody() const
    {
        const auto sent = server.requestsTo(QStringLiteral("base/goods/info"));
        return sent.isEmpty() ? Json() : sent.last().bodyJson();
    }
    // The names the store was asked to delete, over every delete request.
    QStringList deletedNames() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("other/cos/delete"))) {
            const Json body = r.bodyJson();
            for (const auto &name : body["cos_name_list"])
                out << QString::fromStdString(name.get<std::string>());
        }
        return out;
    }

    // The open confirmation, after checking its question; answered yes or no.
    void answerConfirm(const QString &question, bool yes)
    {
        ConfirmDialog *dialog = nullptr;
        EXPECT_EVENTUALLY((dialog = visible<ConfirmDialog>(QStringLiteral("confirmDialog"))) != nullptr);
        ASSERT_NE(dialog, nullptr);
        auto *text = dialog->findChild<SuperRichText *>(QStringLiteral("confirmMessage"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->plainText(), question);
        click(yes ? static_cast<QWidget *>(dialog->confirmButton()) : dialog->cancelButton());
        EXPECT_EVENTUALLY(visible<ConfirmDialog>(QStringLiteral("confirmDialog")) == nullptr);
        settle();
    }
    // The text of the open tips dialog (empty when none is open); the dialog is closed.
    QString takeTips()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        auto *content = visible<QLabel>(QStringLiteral("tipsContent"));
        if (!content)
            return {};
        const QString text = content->text();
        for (auto *route : DialogRoute::openRoutes())
            if (route->findChild<QWidget *>(QStringLiteral("tipsDialog")))
                route->close();
        settle();
        return text;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Saves a picture of one widget into build/release/artefacts.
    static void grabTo(QWidget *w, const QString &name)
    {
        settle();
        w->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<GoodsInfoModel> model;
    QStringList chosen;
    QList<bool> dialogs; // one entry per file dialog: whether it allowed several files
    QTemporaryDir m_dir;
};
