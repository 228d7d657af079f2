<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AccountChoice</name>
    <message>
        <source>(an account without a name)</source>
        <translation>(ein Konto ohne Namen)</translation>
    </message>
    <message>
        <source>Choose the account</source>
        <translation>Konto auswählen</translation>
    </message>
    <message>
        <source>&amp;Accounts in the QR code:</source>
        <translation>&amp;Konten im QR-Code:</translation>
    </message>
    <message>
        <source>Accounts in the QR code</source>
        <translation>Konten im QR-Code</translation>
    </message>
</context>
<context>
    <name>CTrayIcon</name>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>OTP in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Show Ventrask</source>
        <translation>Ventrask anzeigen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Cannot open clipboard</source>
        <translation>Die Zwischenablage kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>ClockWarning</name>
    <message>
        <source>The system clock is not synchronised: codes may be rejected.</source>
        <translation>Die Systemuhr ist nicht synchronisiert: Codes werden möglicherweise abgelehnt.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]
Shows the current one-time password (TOTP, RFC 6238) of one secret, counts down its
validity, refreshes it and copies it to the clipboard. Arguments that are not options are
ignored.

Options:
  -h, --help     Displays this help.
  -v, --version  Displays version information.
  --minimized    Starts with the window minimised, or in the system tray when its icon is on.
  --copy         Copies the current code to the clipboard, as &quot;Copy OTP to clipboard&quot; does,
                 in the program already running for the settings file (its window is not
                 raised), or in one started minimised for it. Exit status 0 when the code
                 was copied; 1 when no code can be made (no secret, or one that is not
                 base32) or there is no display, with the reason on standard error.
  --print        Prints the current code on standard output; needs no display. Exit status
                 0 when it was printed; 1 when there is no secret stored, it is not base32,
                 it cannot be opened now (a locked keyring is not unlocked) or the settings
                 file cannot be read, with the reason on standard error.

Qt&apos;s own options (-style, -stylesheet, -reverse, -platform, -display, -session ...) are
passed to Qt.
</source>
        <translation>Aufruf: %1 [Optionen]
Zeigt das aktuelle Einmalpasswort (TOTP, RFC 6238) eines geheimen Schlüssels, zählt seine
Gültigkeit herunter, erneuert es und kopiert es in die Zwischenablage. Argumente, die keine
Optionen sind, werden ignoriert.

Optionen:
  -h, --help     Zeigt diese Hilfe an.
  -v, --version  Zeigt die Versionsinformationen an.
  --minimized    Startet mit minimiertem Fenster, oder im Infobereich, wenn sein Symbol an ist.
  --copy         Kopiert den aktuellen Code in die Zwischenablage, wie „OTP in die
                 Zwischenablage kopieren“, im Programm, das für die Einstellungsdatei schon
                 läuft (sein Fenster wird nicht nach vorn geholt), oder in einem dafür
                 minimiert gestarteten. Rückgabewert 0, wenn der Code kopiert wurde; 1, wenn
                 kein Code erzeugt werden kann (kein geheimer Schlüssel, oder einer, der nicht
                 Base32 ist) oder keine Anzeige da ist, mit dem Grund auf der Standardfehlerausgabe.
  --print        Gibt den aktuellen Code auf der Standardausgabe aus; braucht keine Anzeige.
                 Rückgabewert 0, wenn er ausgegeben wurde; 1, wenn kein geheimer Schlüssel
                 gespeichert ist, er nicht Base32 ist, er jetzt nicht geöffnet werden kann (ein
                 gesperrter Schlüsselbund wird nicht entsperrt) oder die Einstellungsdatei nicht
                 gelesen werden kann, mit dem Grund auf der Standardfehlerausgabe.

Qts eigene Optionen (-style, -stylesheet, -reverse, -platform, -display, -session ...) werden
an Qt weitergegeben.
</translation>
    </message>
    <message>
        <source>Unknown option %1, ignored.
</source>
        <translation>Unbekannte Option %1, ignoriert.
</translation>
    </message>
    <message>
        <source>ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session)
</source>
        <translation>ventrask: keine Anzeige, auf der ein Fenster geöffnet werden kann: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt (starten Sie es in einer Arbeitsumgebung)
</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Copy the one-time password</source>
        <translation>Das Einmalpasswort kopieren</translation>
    </message>
</context>
<context>
    <name>PrintCode</name>
    <message>
        <source>no secret is stored: there is no settings file %1</source>
        <translation>es ist kein geheimer Schlüssel gespeichert: Es gibt keine Einstellungsdatei %1</translation>
    </message>
    <message>
        <source>no secret is stored in %1: open the program&apos;s settings, enter the secret and tick &quot;Store password in settings file (protected)&quot;</source>
        <translation>in %1 ist kein geheimer Schlüssel gespeichert: Öffnen Sie die Einstellungen des Programms, geben Sie den Schlüssel ein und kreuzen Sie „Passwort in der Einstellungsdatei speichern (geschützt)“ an</translation>
    </message>
    <message>
        <source>no secret is stored</source>
        <translation>es ist kein geheimer Schlüssel gespeichert</translation>
    </message>
    <message>
        <source>the code cannot be written to standard output</source>
        <translation>der Code kann nicht auf die Standardausgabe geschrieben werden</translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Das Passwort konnte nicht als Base32 dekodiert werden.</translation>
    </message>
</context>
<context>
    <name>QrScan</name>
    <message>
        <source>%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.</source>
        <translation>%1 ist zu groß für die Suche nach einem QR-Code: %2 × %3 Pixel, mehr als %4 Megapixel.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to look for a QR code in (more than %2 MiB).</source>
        <translation>Die Datei „%1“ ist zu groß für die Suche nach einem QR-Code (mehr als %2 MiB).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot;</source>
        <translation>Das Bild „%1“</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: %2.</source>
        <translation>%1 kann nicht als Bild gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 could not be searched for a QR code: there is not enough memory.</source>
        <translation>%1 konnte nicht nach einem QR-Code durchsucht werden: Es ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: it is not a PNG, JPEG, BMP, GIF or WebP picture.</source>
        <translation>%1 kann nicht als Bild gelesen werden: Es ist kein PNG-, JPEG-, BMP-, GIF- oder WebP-Bild.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 is not used, as someone else could have put it there: %2.</source>
        <translation>QR-Codes können nicht gelesen werden: Das Modul %1 des Programms wird nicht verwendet, da es jemand anderes dort abgelegt haben könnte: %2.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 belongs to another build of Ventrask (the program was replaced while it ran). Start Ventrask again.</source>
        <translation>QR-Codes können nicht gelesen werden: Das Modul %1 des Programms gehört zu einem anderen Build von Ventrask (das Programm wurde ersetzt, während es lief). Starten Sie Ventrask neu.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 cannot be loaded (%2). Reinstall Ventrask.</source>
        <translation>QR-Codes können nicht gelesen werden: Das Modul %1 des Programms kann nicht geladen werden (%2). Installieren Sie Ventrask neu.</translation>
    </message>
</context>
<context>
    <name>QrSecrets</name>
    <message>
        <source>No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every 30 seconds).</source>
        <translation>Kein Konto dieses Exports erzeugt die Codes, die Ventrask erzeugt (SHA-1-Codes mit 6 Ziffern alle 30 Sekunden).</translation>
    </message>
    <message>
        <source>This QR code holds an export that cannot be read.</source>
        <translation>Dieser QR-Code enthält einen Export, der nicht gelesen werden kann.</translation>
    </message>
    <message>
        <source>This QR code holds no authenticator secret.</source>
        <translation>Dieser QR-Code enthält keinen geheimen Schlüssel für einen Authenticator.</translation>
    </message>
    <message>
        <source>1 account of the export was left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>1 Konto des Exports wurde ausgelassen: Ventrask erzeugt nur SHA-1-Codes mit 6 Ziffern alle 30 Sekunden.</translation>
    </message>
    <message>
        <source>%1 accounts of the export were left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>%1 Konten des Exports wurden ausgelassen: Ventrask erzeugt nur SHA-1-Codes mit 6 Ziffern alle 30 Sekunden.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1 (%2)</source>
        <translation>Aus dem QR-Code gelesen: %1 (%2)</translation>
    </message>
    <message>
        <source>Read from the QR code.</source>
        <translation>Aus dem QR-Code gelesen.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1</source>
        <translation>Aus dem QR-Code gelesen: %1</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>The screen cannot be captured: there is no session bus.</source>
        <translation>Der Bildschirm kann nicht aufgenommen werden: Es gibt keinen Sitzungsbus.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal answered %1.</source>
        <translation>Der Bildschirm kann nicht aufgenommen werden: Das Bildschirmfoto-Portal der Arbeitsumgebung antwortete %1.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal did not answer.</source>
        <translation>Der Bildschirm kann nicht aufgenommen werden: Das Bildschirmfoto-Portal der Arbeitsumgebung antwortete nicht.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal refused.</source>
        <translation>Der Bildschirm kann nicht aufgenommen werden: Das Bildschirmfoto-Portal der Arbeitsumgebung lehnte ab.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal gave no local file.</source>
        <translation>Der Bildschirm kann nicht aufgenommen werden: Das Bildschirmfoto-Portal der Arbeitsumgebung lieferte keine lokale Datei.</translation>
    </message>
    <message>
        <source>The screen cannot be captured on this desktop.</source>
        <translation>Der Bildschirm kann in dieser Arbeitsumgebung nicht aufgenommen werden.</translation>
    </message>
</context>
<context>
    <name>SecretInput</name>
    <message>
        <source>Ventrask makes SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>Ventrask erzeugt SHA-1-Codes mit 6 Ziffern alle 30 Sekunden.</translation>
    </message>
    <message>
        <source>This address gives &quot;%1&quot; more than once, so it is not clear which value counts.</source>
        <translation>Diese Adresse gibt „%1“ mehrmals an; es ist nicht klar, welcher Wert gilt.</translation>
    </message>
    <message>
        <source>This address gives a parameter more than once, so it is not clear which value counts.</source>
        <translation>Diese Adresse gibt einen Parameter mehrmals an; es ist nicht klar, welcher Wert gilt.</translation>
    </message>
    <message>
        <source>codes</source>
        <translation>Codes</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>%1-Codes</translation>
    </message>
    <message>
        <source> of 1 digit</source>
        <translation> mit 1 Ziffer</translation>
    </message>
    <message>
        <source> of %1 digits</source>
        <translation> mit %1 Ziffern</translation>
    </message>
    <message>
        <source> every second</source>
        <translation> jede Sekunde</translation>
    </message>
    <message>
        <source> every %1 seconds</source>
        <translation> alle %1 Sekunden</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source> with an unsupported value for %1</source>
        <translation> mit einem nicht unterstützten Wert für %1</translation>
    </message>
    <message>
        <source>This otpauth address cannot be read.</source>
        <translation>Diese otpauth-Adresse kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This address asks for counter-based (HOTP) codes; %1</source>
        <translation>Diese Adresse verlangt zählerbasierte Codes (HOTP); %1</translation>
    </message>
    <message>
        <source>This address is not a TOTP address (otpauth://totp/...); %1</source>
        <translation>Diese Adresse ist keine TOTP-Adresse (otpauth://totp/...); %1</translation>
    </message>
    <message>
        <source>This address asks for %1; %2</source>
        <translation>Diese Adresse verlangt %1; %2</translation>
    </message>
    <message>
        <source>This address holds no secret (no &quot;secret=&quot; part).</source>
        <translation>Diese Adresse enthält keinen geheimen Schlüssel (kein „secret=“-Teil).</translation>
    </message>
    <message>
        <source>This is a phone authenticator&apos;s export (otpauth-migration://). Copy it and choose Scan QR code &gt; From the clipboard to take one of its accounts.</source>
        <translation>Dies ist der Export einer Authenticator-App (otpauth-migration://). Kopieren Sie ihn und wählen Sie „QR-Code scannen &gt; Aus der Zwischenablage“, um eines seiner Konten zu übernehmen.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: Es wurde kein Code kopiert: %1
</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>Log files (*.log)</source>
        <translation>Protokolldateien (*.log)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No password set - open settings!</source>
        <translation>Kein Passwort festgelegt – öffnen Sie die Einstellungen!</translation>
    </message>
    <message numerus="yes">
        <source>OTP valid for %n second(s)</source>
        <translation>
            <numerusform>OTP noch %n Sekunde gültig</numerusform>
            <numerusform>OTP noch %n Sekunden gültig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>OTP outdated %n second(s) ago</source>
        <translation>
            <numerusform>OTP seit %n Sekunde abgelaufen</numerusform>
            <numerusform>OTP seit %n Sekunden abgelaufen</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Das Passwort konnte nicht als Base32 dekodiert werden.</translation>
    </message>
    <message>
        <source>This shortcut is taken by another program.</source>
        <translation>Dieses Tastenkürzel wird bereits von einem anderen Programm verwendet.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own.</source>
        <translation>Diese Arbeitsumgebung erlaubt keinem Programm, eine eigene Taste zu belegen.</translation>
    </message>
    <message>
        <source>This key cannot be grabbed on this keyboard.</source>
        <translation>Diese Taste kann auf dieser Tastatur nicht belegt werden.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own: bind the command &quot;ventrask --copy&quot; to a key in the desktop&apos;s keyboard settings instead.</source>
        <translation>Diese Arbeitsumgebung erlaubt keinem Programm, eine eigene Taste zu belegen: Weisen Sie stattdessen den Befehl „ventrask --copy“ in den Tastatureinstellungen der Arbeitsumgebung einer Taste zu.</translation>
    </message>
    <message>
        <source>Choose a key with Ctrl, Alt or Super, or a function key: a key alone would be taken from every program.</source>
        <translation>Wählen Sie eine Taste mit Strg, Alt oder Super oder eine Funktionstaste: eine Taste allein würde jedem Programm weggenommen.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Visible (buffered) log lines in log window</source>
        <translation>Sichtbare (gepufferte) Protokollzeilen im Protokollfenster</translation>
    </message>
    <message>
        <source>From the &amp;screen</source>
        <translation>Vom &amp;Bildschirm</translation>
    </message>
    <message>
        <source>From an &amp;image file…</source>
        <translation>Aus einer Bild&amp;datei…</translation>
    </message>
    <message>
        <source>From the &amp;clipboard</source>
        <translation>Aus der &amp;Zwischenablage</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be set up: %1</source>
        <translation>Der Start mit der Arbeitsumgebung konnte nicht eingerichtet werden: %1</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be turned off: %1</source>
        <translation>Der Start mit der Arbeitsumgebung konnte nicht abgeschaltet werden: %1</translation>
    </message>
    <message>
        <source>Hide the secret</source>
        <translation>Geheimen Schlüssel verbergen</translation>
    </message>
    <message>
        <source>Show the secret</source>
        <translation>Geheimen Schlüssel anzeigen</translation>
    </message>
    <message>
        <source>No QR code was found on the screen.</source>
        <translation>Auf dem Bildschirm wurde kein QR-Code gefunden.</translation>
    </message>
    <message>
        <source>Open an image with a QR code</source>
        <translation>Bild mit einem QR-Code öffnen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>No QR code was found in this image.</source>
        <translation>In diesem Bild wurde kein QR-Code gefunden.</translation>
    </message>
    <message>
        <source>No QR code was found on the clipboard.</source>
        <translation>In der Zwischenablage wurde kein QR-Code gefunden.</translation>
    </message>
    <message>
        <source>The picture on the clipboard is too large to look for a QR code in (more than %1 MiB).</source>
        <translation>Das Bild in der Zwischenablage ist zu groß für die Suche nach einem QR-Code (mehr als %1 MiB).</translation>
    </message>
    <message>
        <source>The picture on the clipboard</source>
        <translation>Das Bild in der Zwischenablage</translation>
    </message>
    <message>
        <source>The picture of the screen</source>
        <translation>Das Bild des Bildschirms</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Built</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Lizenzhinweise</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>Besuchen Sie</translation>
    </message>
    <message>
        <source>for updates and documentation.</source>
        <translation>für Aktualisierungen und Dokumentation.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmLog</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Automatisch scrollen</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>In Datei protokollieren</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>OTP:</source>
        <translation>OTP:</translation>
    </message>
    <message>
        <source>OTP</source>
        <translation>OTP</translation>
    </message>
    <message>
        <source>Generate OTP now</source>
        <translation>OTP jetzt erzeugen</translation>
    </message>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>OTP in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Refresh / generate new OTP automatically</source>
        <translation>OTP automatisch erneuern / neu erzeugen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Quits the application</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings pages</source>
        <translation>Einstellungsseiten</translation>
    </message>
    <message>
        <source>TOTP</source>
        <translation>TOTP</translation>
    </message>
    <message>
        <source>Password (base32)</source>
        <translation>Passwort (Base32)</translation>
    </message>
    <message>
        <source>Store password in settings file (protected)</source>
        <translation>Passwort in der Einstellungsdatei speichern (geschützt)</translation>
    </message>
    <message>
        <source>Scan QR code</source>
        <translation>QR-Code scannen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Window always on top</source>
        <translation>Fenster immer im Vordergrund</translation>
    </message>
    <message>
        <source>Show an icon in the system tray</source>
        <translation>Symbol im Infobereich anzeigen</translation>
    </message>
    <message>
        <source>Start with the desktop session</source>
        <translation>Mit der Arbeitsumgebung starten</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Protokollierung</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>In Datei protokollieren</translation>
    </message>
    <message>
        <source>Visible (buffered) log lines in log window:</source>
        <translation>Sichtbare (gepufferte) Protokollzeilen im Protokollfenster:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Shortcut to copy the code:</source>
        <translation>Tastenkürzel zum Kopieren des Codes:</translation>
    </message>
    <message>
        <source>Clear the copied code from the clipboard after</source>
        <translation>Kopierten Code aus der Zwischenablage entfernen nach</translation>
    </message>
    <message>
        <source>Seconds until the copied code is cleared</source>
        <translation>Sekunden, bis der kopierte Code entfernt wird</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: Es wurde kein Code kopiert: %1
</translation>
    </message>
</context>
</TS>
