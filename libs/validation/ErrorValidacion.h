#pragma once
// The error record of the validation rules, one per failed check: a Collection of five
// entries, added in this order:
//   "COD"  std::int32_t  error code
//   "OBJ"  QString       object kind name of the object the error belongs to
//   "CMP1" QString       property concerned ("" when none)
//   "CMP2" QString       second property concerned ("" when none)
//   "TIP"  QString       severity; the rules write "Grave"
// The text of code N is the description of the row "K_" + N of the caller's error code list.
#include <QString>

namespace gesval {
inline const QString kCOD = QStringLiteral("COD");
inline const QString kOBJ = QStringLiteral("OBJ");
inline const QString kCMP1 = QStringLiteral("CMP1");
inline const QString kCMP2 = QStringLiteral("CMP2");
inline const QString kTIP = QStringLiteral("TIP");
inline const QString kGrave = QStringLiteral("Grave");
} // namespace gesval
