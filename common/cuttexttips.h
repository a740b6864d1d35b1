#pragma once

class QEvent;
class QObject;

// Header sections and cells whose text their width cuts show the whole text as their tool tip; the widths stay as
// given. A section or cell with a tool tip of its own keeps it.
namespace cuttexttips {

// For a tool-tip event on the viewport of an item view or of a header: shows the whole text where it is cut and
// hides any tip where it is not. False for every other event and object, and where the item has its own tip.
bool handle(QObject *watched, QEvent *event);

}
