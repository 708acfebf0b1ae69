#pragma once
// Whether the player still has to accept the terms of use and the privacy policy: a device in one of
// the 27 member states of the European Union asks once, until the acceptance is stored
// ("gdpr_accept"). The country is the platform's answer to "getCurrentCountry", its first two
// characters compared case-sensitively with the lower-case codes of the list; an empty answer
// matches nothing, so a device that cannot say is not asked.

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

class GDPRChecker : public eng::Ref {
public:
    static constexpr const char* kAcceptKey = "gdpr_accept";
    static constexpr const char* kConsentLibrary = "org/tarnix/cpp/AdmobConsentLibrary";

    // The instance; the first call creates it and runs init().
    static GDPRChecker* getInstance();
    // Tests and the process teardown: the next getInstance() reads the store again.
    static void destroyInstance();

    // Reads the stored acceptance and fills the country list.
    void init();

    // The device's country as the platform reports it, cut to two characters ("" when it says nothing).
    std::string getCurrentContryCode() const;
    // True when the country code is one of the list's.
    bool isGDPRCountry() const;
    // True for a code whose first two characters are those of an entry (an empty code never).
    bool isGDPRCountry(const std::string& code) const;
    bool hasAccept() const { return hasAccept_; }
    // The player accepted: stored at once, for good.
    void accept();

    const std::vector<std::string>& getCountryList() const { return countryList_; }

    // Offered for the ads' own consent flow; the game does not use them.
    void requestAdmobConsentInfo() {}
    bool isAdmobConstentInfoReceived() const;
    bool isAdmobLocationInEeaOrUnknown() const;

    using ConsentCallback = std::function<void(eng::Ref*)>;
    virtual bool getIsAdmobConsentInfoReceived() const { return isAdmobConsentInfoReceived_; }
    virtual void setIsAdmobConsentInfoReceived(bool on) { isAdmobConsentInfoReceived_ = on; }
    virtual bool getIsAdmobRequestLocationInEeaOrUnknown() const {
        return isAdmobRequestLocationInEeaOrUnknown_;
    }
    virtual void setIsAdmobRequestLocationInEeaOrUnknown(bool on) {
        isAdmobRequestLocationInEeaOrUnknown_ = on;
    }
    virtual const ConsentCallback& getAdmobConsentUpdatedCallback() const {
        return admobConsentUpdatedCallback_;
    }
    virtual void setAdmobConsentUpdatedCallback(ConsentCallback cb) {
        admobConsentUpdatedCallback_ = std::move(cb);
    }

    GDPRChecker() = default;

protected:
    ~GDPRChecker() override = default;

private:
    bool isAdmobConsentInfoReceived_ = false;
    bool isAdmobRequestLocationInEeaOrUnknown_ = false;
    ConsentCallback admobConsentUpdatedCallback_;
    std::vector<std::string> countryList_;
    bool hasAccept_ = false;
};
