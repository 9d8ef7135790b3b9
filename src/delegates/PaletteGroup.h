#pragma once

#include <QPalette>
#include <QStyleOption>

// The colour group a style would paint an item of this state with.
inline QPalette::ColorGroup paletteGroup(const QStyleOption& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}
