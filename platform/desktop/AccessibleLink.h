// A label that shows one link, shown to screen readers as the link it is.
#pragma once

class QLabel;

/// Makes assistive technology see `label` (a label whose text is one link, `<a href="...">`,
/// reported through linkActivated) as a link: role Link (AT-SPI "link"), named by its visible
/// text, whose press action activates the link as a click or Return does, so the label emits
/// linkActivated with the link's address. Qt otherwise shows a label's links as plain text that
/// a screen reader cannot follow. UI thread only.
void ExposeAsLink(QLabel* label);
