// libFuzzer target: arbitrary bytes as a page's HTML and as a style sheet, read as the text view
// would read them. What is kept stays within every bound, and a sheet's kept part holds no more
// rules than it was counted for.
#include "platform/ui/pagemarkup.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ui::StyleShare share;
    const QString page = ui::PageWithinBudget(text, &share);
    // A style element's kept part may be closed by one brace each.
    if (page.size() > ui::kMaxPageText + ui::kMaxPageElements + 64) std::abort();
    if (share.rules > share.maxRules || share.maxRules > ui::kMaxStyleRules || share.chars > ui::kMaxStyleText) std::abort();

    const int rules = size > 0 ? data[0] % 8 : 0;
    const qsizetype chars = size > 1 ? data[1] * 4 : 0;
    const ui::StyleSheetPart part = ui::StyleSheetWithin(text, rules, chars);
    if (part.length < 0 || part.length > text.size() || part.rules > rules) std::abort();
    if (part.length + part.closers > chars) std::abort();
    const QString kept = text.left(part.length) + QString(part.closers, QLatin1Char('}'));
    const ui::StyleSheetPart again = ui::StyleSheetWithin(kept, std::numeric_limits<int>::max(), std::numeric_limits<qsizetype>::max());
    if (again.rules > rules) std::abort();
    return 0;
}
