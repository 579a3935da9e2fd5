#pragma once

#include "entity/base/module_entity.h"
#include "entity/other/help_entity.h"

#include <QColor>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class ExIconButton;
class SizeText;
class QLabel;

// A picture as found for a module or a bill type: the shipped file it came from (empty for a
// drawn letter tile) and the picture itself, never null.
struct FoundPicture
{
    QString asset;
    QPixmap pixmap;
};

// Which of a module's two picture names a widget tries first.
enum class IconOrder
{
    IconFirst,    // the home tiles and the module pickers: "icon", then "new_icon"
    NewIconFirst, // rows, small pictures and bill types: "new_icon", then "icon"
};

// A module picture in a round box: the picture fills the box inside its padding.
class ModulePicture : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString assetPath; // as loaded, for instance "assets/images/home/goods.png"; empty: none
        QSize size;
        QMarginsF padding;
        std::optional<QColor> fill;
        double radius = 100; // at most half the box
        QPixmap picture;     // shown instead of assetPath's when given
    };

    explicit ModulePicture(Params params, QWidget *parent = nullptr);
    // The found picture of a module or bill type, with where it came from.
    ModulePicture(const FoundPicture &found, Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    const QPixmap &pixmap() const { return m_pixmap; }
    QSize sizeHint() const override { return m_params.size; }

    // The picture of a module file name under "assets/images/home/" (its "_dark" twin in the dark
    // theme when one ships); null when none is shipped.
    static QPixmap load(const QString &fileName);
    static QString assetOf(const QString &fileName);
    // A module's picture: a shipped one of its names in the order asked, else the picture the
    // program draws for its id, else a tile with the first character of its name.
    static FoundPicture of(const ModuleData &module, IconOrder order);
    // A bill type's picture: its module's shipped one, else the type's own, else its module's by
    // id, else a tile with the first character of the type's name.
    static FoundPicture ofBillType(qint64 typeId, const QString &typeName, const ModuleData &module);
    // A tile in the theme's primary colour with the first character of name on it.
    static QPixmap letterTile(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
    QPixmap m_pixmap;
};

// What a tap and a long press on a module tile do.
namespace ModuleActions {
// Opens the module's first desktop form (desktop layout) or phone page: a floating window (modol)
// after the rights check, else by name; a module without one in this layout tips that it is not
// supported there. Nothing for a module missing from the login state's list.
QCoro::Task<void> open(qint64 id, bool modol);
// Opens the module's first phone page by name; tips when it has none.
QCoro::Task<void> openPage(qint64 id);
// Offers to take an often-used module off the home page, or to put an allowed one on it.
QCoro::Task<void> toggleOften(qint64 id, QString shownName);
} // namespace ModuleActions

// The home page's tile of a module: its picture over its name, 80 high; a tap opens the module,
// a long press changes whether it is an often-used one. An unknown module is an empty box.
class ModuleIcon : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        qint64 id = 0;
        std::optional<QMargins> margin;
        bool modol = false;             // open in a floating window
        std::optional<QString> modName; // replaces the module's name
    };

    static constexpr int kHeight = 80;

    explicit ModuleIcon(Params params, QWidget *parent = nullptr);

    // None for an unknown module.
    ExIconButton *button() const { return m_button; }
    ModulePicture *picture() const { return m_picture; }
    SizeText *nameText() const { return m_name; }

private:
    Params m_params;
    ExIconButton *m_button = nullptr;
    ModulePicture *m_picture = nullptr;
    SizeText *m_name = nullptr;
};

// A module in a row: a small picture, then its name over a subtitle; a tap opens its phone page.
// Nothing for an unknown module.
class ModuleHorzIcon : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        qint64 id = 0;
        QString subTitle;
    };

    explicit ModuleHorzIcon(Params params, QWidget *parent = nullptr);

    ExIconButton *button() const { return m_button; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *subTitleLabel() const { return m_subTitle; }

private:
    ExIconButton *m_button = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_subTitle = nullptr;
};

// The bare round picture of a module; nothing for an unknown module.
class ModIcon : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        qint64 id = 0;
        double size = 0;
        std::optional<QMargins> padding; // none: 10 on every side
    };

    explicit ModIcon(Params params, QWidget *parent = nullptr);

    ModulePicture *picture() const { return m_picture; }

private:
    ModulePicture *m_picture = nullptr;
};

// The help video of a module (told apart by exId when a module has several): the first group of
// the help list that explains the module, then its first matching item; none when there is none.
std::optional<HelpDataItems> findHelpVideo(qint64 moduleId, std::optional<qint64> exId);
// Plays a help video: in the system browser on a desktop device, else on the help-video page.
void openHelpVideo(const HelpDataItems &item, bool desktopDevice);
// The thumbnail of a help video: the help folder's picture cropped to its centre, size x size with
// rounded corners, faded to opacity.
QWidget *helpThumbnail(const HelpDataItems &item, int size, int radius, qreal opacity = 1.0);

// The help-video button of a module; nothing when the module has no video.
class ModuleVideoIcon : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGlyph = 59202;

    struct Params
    {
        qint64 id = 0;
        std::optional<qint64> exId;
        double size = 20;
        std::optional<QMargins> padding; // none: 3 on every side
    };

    explicit ModuleVideoIcon(Params params, QWidget *parent = nullptr);

    ExIconButton *button() const { return m_button; }
    const std::optional<HelpDataItems> &item() const { return m_item; }

private:
    ExIconButton *m_button = nullptr;
    std::optional<HelpDataItems> m_item;
};

// A page header's title: the text and the module's help-video button, centred together, spacing
// apart; the title label is named titleName and the button videoName where they are given.
QWidget *videoTitle(const QString &text, ModuleVideoIcon::Params video, int spacing = 0, const QString &titleName = {},
                    const QString &videoName = {});
