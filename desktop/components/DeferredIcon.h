#pragma once
// Icons whose pictures are drawn the first time they are needed rather than
// when the icon is made: a menu, a tool button or a tree node gets its icon
// when it is built, but most of them are painted much later or never. The
// icon behaves exactly as the plain pixmap icon it stands for; it builds that
// icon on the first paint, pixmap, size or size list asked of it, and every
// copy shares what was built. Main thread only, like the pictures it draws.

#include <QIcon>

#include <functional>
#include <vector>

#include "desktop/components/BitmapList.h"

namespace desktop::components {

// An icon that `make` builds on first use. Until it is built the icon counts
// as not null; after, it is null when what `make` built is.
QIcon DeferredIcon(std::function<QIcon()> make);

// An icon of one square picture per size (as an icon holding a pixmap of
// each size would be): a plain pixmap at exactly one of the sizes draws only
// that picture; anything else asked of it draws them all.
QIcon SizedPictureIcon(std::vector<int> sizes, std::function<QImage(int size)> draw);

// The icon of picture `index` of the list (as QIcon(QPixmap::fromImage(
// list.DrawImage(index))) would be), with picture `selectedIndex` as its
// Selected picture when that index is valid. A null icon when neither index
// is valid. The list's pictures are read when the icon is first used; an icon
// used after its list is gone shows nothing.
QIcon ListIcon(const TBitmapList& list, int index, int selectedIndex = -1);

}  // namespace desktop::components
