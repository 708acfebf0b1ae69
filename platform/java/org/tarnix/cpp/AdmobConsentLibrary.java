package org.tarnix.cpp;

/** Desktop stand-in of the consent library: consent information is there at once and the location
 * is outside the EEA unless standin.eea says otherwise. */
public final class AdmobConsentLibrary {
    private AdmobConsentLibrary() {}

    public static boolean isConsentInfoReceived() { return StandIn.getBool("standin.consent_received"); }
    public static boolean isLocationInEeaOrUnknown() { return StandIn.getBool("standin.eea"); }
}
