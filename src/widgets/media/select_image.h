#pragma once

#include "entity/base/img_data.h"
#include "widgets/media/load_image.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class LoadImage;

// Colours and sizes of the image pickers, from the theme in force.
struct SelectImageStyle
{
    QColor addIcon;    // the add glyph
    QColor changeText; // "更换"
    QColor changeIcon; // the glyph beside "更换"
    qreal pictureRadius = 6;
    double changeTextSize = 11;
    double captionSize = 11;
    int slotMargin = 5;         // around the single picture
    double badgeSize = 20;      // single picture
    double listBadgeSize = 16;  // picture list
    double fullWidthBadge = 24; // full-width picture
    int badgeOverhang = 10;     // how far a badge reaches past the top right corner it sits on
    int fullWidthOverhang = 12;
    double fullWidthAddSize = 80;
    int fullWidthMinHeight = 20;
    int listInset = 3; // a list picture sits this far in from its tile's top right
    QMargins sheetPadding{10, 20, 10, 10};
    int sheetEntryPadding = 12;
    double sheetTextSize = 13.6;

    static SelectImageStyle current();
};

// One picture slot of a record being edited: the picture (a tap shows it full screen) or an add
// button, an optional delete badge and "更换" button. Every change goes into the caller's record
// at once; nothing is uploaded here.
class SelectImage : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        ImgData *imgData = nullptr; // edited in place; outlives the control
        QWidget *title = nullptr;   // shown before the slot; owned
        std::optional<int> titleWidth;
        double width = 80;
        double height = 80;
        bool showChange = false;
        bool showDelete = false;
        std::function<void()> onDelete;                 // after a picture was cleared
        std::function<bool()> beforeSelect;             // the picker opens only when this answers true
        std::function<void(const ImgData &)> onChanged; // after a new picture was taken
        QWidget *addButton = nullptr;                   // instead of the add glyph; owned
        QString urlSuffix = kThumbSuffix;
        std::optional<QString> fileName; // offered when the full picture is saved; none: a UUID
    };

    explicit SelectImage(Params params, QWidget *parent = nullptr);

    // Shows the record as it is now (after the owner changed it).
    void rebuild();

    // What the control shows now (nullptr when not shown).
    LoadImage *picture() const { return m_picture; }
    QWidget *addButton() const;
    QWidget *deleteBadge() const { return m_badge; }
    QWidget *changeButton() const { return m_change; }

private:
    void tapAdd();
    void openPicker();
    QCoro::Task<void> selectImage();
    QCoro::Task<void> askDelete();

    Params m_params;
    ImgData m_fallback; // edited when the owner gave no record
    QWidget *m_slot = nullptr;
    QWidget *m_addBox = nullptr;
    LoadImage *m_picture = nullptr;
    QWidget *m_badge = nullptr;
    QWidget *m_change = nullptr;
    bool m_busy = false;
};

// A row of picture slots over the caller's list, with a limit. Cleared records stay in the list
// (the save step deletes their stored files) until the next multi-pick, which drops them.
class SelectImageList : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QList<ImgData> *imgList = nullptr; // edited in place; outlives the control
        double size = 80;                  // each picture and the add button
        int maxCount = 6;
        bool readOnly = false;
        QMargins margin; // around each picture and the add button
        // After the list changed (pictures added or one removed), once the control has redrawn.
        std::function<void()> onChanged;
    };

    explicit SelectImageList(Params params, QWidget *parent = nullptr);

    // Rebuilds the shown list from the caller's list.
    void rebuild();

    // The records of the caller's list that hold a picture, as indexes into it.
    const QList<qsizetype> &shown() const { return m_shown; }
    QList<QWidget *> tiles() const { return m_tiles; }
    // The picture and delete badge of a tile (the badge is nullptr when read only).
    LoadImage *tilePicture(int tile) const;
    QWidget *tileBadge(int tile) const;
    QWidget *addButton() const { return m_add; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tapAdd();
    void placeTiles();
    QCoro::Task<void> selectImageList();
    // One photo appended as a new record; whether one was taken.
    QCoro::Task<bool> takePhoto();
    QCoro::Task<void> fromMenu(QPointer<QWidget> menu, bool camera);
    QCoro::Task<void> askDelete(qsizetype index);
    QSize tileSize() const;
    int layoutHeight(int width, bool place);
    // Redraws and tells the owner; the owner's redraw may delete this control.
    void changed();

    Params m_params;
    QList<ImgData> m_fallback; // edited when the owner gave no list
    QList<qsizetype> m_shown;
    QList<QWidget *> m_tiles;
    QWidget *m_add = nullptr;
    bool m_busy = false;
};

// One picture across the full width (a tap picks another), or an add button; its badge clears the
// picture without asking.
class SelectFullWidthImage : public QWidget
{
    Q_OBJECT

public:
    static const QString kSuffix; // the picture host's WebP form

    struct Params
    {
        ImgData *imgData = nullptr; // edited in place; outlives the control
    };

    explicit SelectFullWidthImage(Params params, QWidget *parent = nullptr);

    void rebuild();

    LoadImage *picture() const { return m_picture; }
    QWidget *addButton() const { return m_add; }
    QWidget *deleteBadge() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    // The picture follows the width; the control's height then follows the picture.
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> selectPhoto();
    void place();
    int pictureWidth(int width) const;

    Params m_params;
    ImgData m_fallback; // edited when the owner gave no record
    LoadImage *m_picture = nullptr;
    QWidget *m_pictureBox = nullptr;
    QWidget *m_add = nullptr;
    QWidget *m_badge = nullptr;
    int m_builtWidth = -1;
    bool m_busy = false;
};
