#pragma once
// The credentials every request to the service signs with: the stored user name and password
// (StoredUserName, StoredPassword, encrypted), decrypted and URL-encoded into UserNameURL and
// PasswordURL (namespace modMain). The settings' load, the daily download and the
// synchronisation window prepare them here, all in the same way.
#include <QString>

namespace modMain {

// Decrypts StoredUserName and StoredPassword with Crypto (made here when there is none yet) and
// sets UserNameURL and PasswordURL to their URL encodings. A stored text that is empty or does
// not decrypt gives nothing a request could be signed with: when either decrypted text is empty,
// or the encryption component cannot be made, neither variable is touched and false is
// returned, with the reason in *why when given (the encryption's own text, or "" for a text that
// decrypts to nothing).
bool PrepareCredentials(QString *why = nullptr);

} // namespace modMain
