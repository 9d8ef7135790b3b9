/*
 * Builds a fixed information dialog, stacked vertically. It shows a logo image and a heading, then
 * the version with the commit upper-cased. The release date and three text lines taken from build
 * constants follow.
 */
#include "AboutDialog.h"

#include "BuildInfo.h"
#include "ZevoResources.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    // The resources are initialised before the icon and logo paths under ":/" are loaded.
    initZevoResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon/about.png")));
    setWindowTitle(tr("About"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 6, 20, 6);

    auto* logo = new QLabel(this);
    // The logo is scaled down to fit within 150 by 50 pixels without distortion.
    logo->setPixmap(QPixmap(QStringLiteral(":/TarvinelElectric.png"))
                        .scaled(150, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(logo);
    layout->addWidget(new QLabel(QStringLiteral("<h2>%1</h2>").arg(tr("ZEVO Online Debugging Software")), this));
    layout->addWidget(
        new QLabel(QStringLiteral("%1: %2-%3").arg(tr("Version"), appVersion(), appCommit().toUpper()), this));
    layout->addWidget(
        new QLabel(QStringLiteral("%1: %2").arg(tr("Release Date"), QLatin1String(kReleaseDate)), this));
    // Only the company line goes through tr; the contact and maker lines are shown as given.
    layout->addWidget(new QLabel(tr(kCompanyLine), this));
    layout->addWidget(new QLabel(QLatin1String(kContactAddress), this));
    layout->addWidget(new QLabel(QLatin1String(kMakerName), this));

    resize(500, 300);
}
