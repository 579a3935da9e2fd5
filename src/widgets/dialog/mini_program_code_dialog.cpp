/*
 * Shows a picture loaded from the network with the logo layered over it and a caption below. The
 * whole widget tree is built first and then handed to showCustomDialog; the coroutine resumes when
 * that ends and returns an invalid variant.
 */
#include "widgets/dialog/mini_program_code_dialog.h"

#include "widgets/dialog/dialog_function.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 300;
constexpr int kLogo = 118;

} // namespace

QCoro::Task<QVariant> miniProgramCodeDialog(QVariant arguments)
{
    const QVariantMap given = arguments.toMap();
    const auto &s = currentTheme().dialog;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("miniProgramCode"));
    content->setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 10, 0, 20);
    column->setSpacing(10);

    // The code fills the width; the logo sits over its middle, where the code leaves room for it.
    auto *picture = new QWidget;
    picture->setFixedSize(kWidth, kWidth);
    auto *layers = new QStackedLayout(picture);
    // The default mode shows just the current page, which would hide either the code or the logo.
    layers->setStackingMode(QStackedLayout::StackAll);
    LoadImageArgs code;
    code.path = given.value(QStringLiteral("imageUrl")).toString();
    code.source = ImgSource::net;
    code.cosStyle = QString(); // the address is complete
    code.width = kWidth;
    code.height = kWidth;
    code.fit = ImageFit::contain;
    auto *codeImage = new LoadImage(std::move(code));
    codeImage->setObjectName(QStringLiteral("miniProgramCodeImage"));
    layers->addWidget(codeImage);
    // The stacked layout stretches its pages over the full square, so the logo sits in a box of
    // its own that centres it, leaving (300 - 118) / 2 = 91 on each side.
    auto *logoBox = new QWidget;
    auto *logoColumn = new QVBoxLayout(logoBox);
    logoColumn->setContentsMargins(0, 0, 0, 0);
    auto *logo = new LoadAssetImage(QStringLiteral("logo"), kLogo, kLogo);
    logo->setObjectName(QStringLiteral("miniProgramLogo"));
    logo->setFixedSize(kLogo, kLogo);
    logoColumn->addWidget(logo, 0, Qt::AlignCenter);
    layers->addWidget(logoBox);
    // In this mode the current widget is raised to the front. Without this call the page added
    // first, the code image, would stay current and lie over the logo.
    layers->setCurrentWidget(logoBox);
    column->addWidget(picture, 0, Qt::AlignHCenter);

    QLabel *caption = plainLabel(given.value(QStringLiteral("caption")).toString(), 15, s.text);
    caption->setObjectName(QStringLiteral("miniProgramCaption"));
    // Changing a copy of the label's font keeps the size and family already set.
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    column->addWidget(caption);

    // The dialog's own result is dropped on purpose of the contract: there is no answer to give.
    co_await showCustomDialog(content);
    co_return QVariant();
}
