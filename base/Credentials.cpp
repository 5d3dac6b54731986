// Preparing the stored credentials for the requests to the service.
#include "base/Credentials.h"

#include "base/CCrypto.h"
#include "base/modHttp.h"
#include "base/modMain.h"

namespace modMain {

bool PrepareCredentials(QString *why)
{
    if (why)
        why->clear();
    QString user, password;
    try {
        if (!Crypto)
            Crypto = std::make_unique<CCrypto>();
        // An empty stored text is refused by the decryption itself; it reads as nothing here.
        if (!StoredUserName.isEmpty())
            user = Crypto->Decrypt(StoredUserName, CryptoPassPhrase, false, CCrypto::TypeRC2);
        if (!StoredPassword.isEmpty())
            password = Crypto->Decrypt(StoredPassword, CryptoPassPhrase, false, CCrypto::TypeRC2);
    } catch (const CCryptoError &e) {
        if (why)
            *why = e.Description();
        return false;
    }
    // A request signed with an empty name or password can only be refused by the service: none
    // is signed, and whatever the variables held stays.
    if (user.isEmpty() || password.isEmpty())
        return false;
    UserNameURL = modHttp::URLEncode(user);
    PasswordURL = modHttp::URLEncode(password);
    return true;
}

} // namespace modMain
