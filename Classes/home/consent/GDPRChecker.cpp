/*
 * Answers whether this device's country calls for consent and keeps the player's acceptance. The
 * one instance is built on first use and filled by init() before a caller gets it. The country is
 * asked of the platform on each check, while the acceptance is answered from a flag in memory that
 * mirrors the store.
 */
#include "home/consent/GDPRChecker.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/CJavaHelper.h"
#include "platform/CSingleton.h"

namespace {
GDPRChecker* gInstance = nullptr;

// The member states of the European Union, in the order the list has always had.
const char* const kCountries[] = {"fr", "de", "it", "nl", "lu", "be", "dk", "ie", "gr",
                                  "pt", "es", "at", "se", "fi", "mt", "cy", "pl", "hu",
                                  "sk", "cz", "si", "ee", "lv", "lt", "ro", "bg", "hr"};
}  // namespace

GDPRChecker* GDPRChecker::getInstance() {
    if (!gInstance) {
        gInstance = new GDPRChecker();
        gInstance->init();
    }
    return gInstance;
}

// Clearing the pointer makes a second call harmless and lets the next getInstance() build a fresh
// object.
void GDPRChecker::destroyInstance() {
    if (gInstance)
        gInstance->release();
    gInstance = nullptr;
}

void GDPRChecker::init() {
    hasAccept_ = eng::KeyValueStore::get().getBoolForKey(kAcceptKey, false);
    countryList_.assign(std::begin(kCountries), std::end(kCountries));
}

std::string GDPRChecker::getCurrentContryCode() const {
    const std::string answer =
        CSingleton<CJavaHelper>::getInstance()->callStaticStringVoidFunction("getCurrentCountry");
    // Starting at 0 is valid even on an empty string, so an empty answer stays "".
    return answer.substr(0, 2);
}

bool GDPRChecker::isGDPRCountry(const std::string& code) const {
    if (code.empty())
        return false;
    // The whole code is compared with the entry's two letters: "fr" matches, "f", "fra" and "FR"
    // do not.
    for (const std::string& entry : countryList_)
        if (entry.compare(0, 2, code) == 0)
            return true;
    return false;
}

bool GDPRChecker::isGDPRCountry() const {
    const std::string code = getCurrentContryCode();
    const bool asks = isGDPRCountry(code);
    eng::logInfo("consent: country \"%s\" %s", code.c_str(),
                 asks ? "asks for consent" : "does not ask for consent");
    return asks;
}

void GDPRChecker::accept() {
    // Both are set because the store is read back only in init().
    hasAccept_ = true;
    eng::KeyValueStore::get().setBoolForKey(kAcceptKey, true);
}

bool GDPRChecker::isAdmobConstentInfoReceived() const {
    return CJavaHelper(kConsentLibrary).callStaticBoolVoidFunction("isConsentInfoReceived");
}

bool GDPRChecker::isAdmobLocationInEeaOrUnknown() const {
    return CJavaHelper(kConsentLibrary).callStaticBoolVoidFunction("isLocationInEeaOrUnknown");
}
