#pragma once

#include <QDialog>

// Help > About: the maker's logo, the product title, version and commit,
// release date and the maker's lines. Created once and shown again.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
