<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>AccountChoice</name>
    <message>
        <source>(an account without a name)</source>
        <translation>(un account senza nome)</translation>
    </message>
    <message>
        <source>Choose the account</source>
        <translation>Scegli l&apos;account</translation>
    </message>
    <message>
        <source>&amp;Accounts in the QR code:</source>
        <translation>&amp;Account nel codice QR:</translation>
    </message>
    <message>
        <source>Accounts in the QR code</source>
        <translation>Account nel codice QR</translation>
    </message>
</context>
<context>
    <name>CTrayIcon</name>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copia OTP negli appunti</translation>
    </message>
    <message>
        <source>Show Ventrask</source>
        <translation>Mostra Ventrask</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Cannot open clipboard</source>
        <translation>Impossibile aprire gli appunti</translation>
    </message>
</context>
<context>
    <name>ClockWarning</name>
    <message>
        <source>The system clock is not synchronised: codes may be rejected.</source>
        <translation>L&apos;orologio di sistema non è sincronizzato: i codici potrebbero essere rifiutati.</translation>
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
        <translation>Uso: %1 [opzioni]
Mostra la password monouso attuale (TOTP, RFC 6238) di un segreto, conta alla rovescia la sua
validità, la rinnova e la copia negli appunti. Gli argomenti che non sono opzioni vengono
ignorati.

Opzioni:
  -h, --help     Mostra questo aiuto.
  -v, --version  Mostra le informazioni sulla versione.
  --minimized    Si avvia con la finestra ridotta a icona, o nell&apos;area di notifica quando la sua
                 icona è attiva.
  --copy         Copia il codice attuale negli appunti, come fa &quot;Copia OTP negli appunti&quot;, nel
                 programma già in esecuzione per il file delle impostazioni (la sua finestra
                 non viene portata in primo piano), o in uno avviato ridotto a icona per esso.
                 Stato di uscita 0 quando il codice è stato copiato; 1 quando non si può
                 generare alcun codice (nessun segreto, o uno non in base32) o non c&apos;è uno
                 schermo, con il motivo sullo standard error.
  --print        Scrive il codice attuale sullo standard output; non ha bisogno di uno schermo.
                 Stato di uscita 0 quando è stato scritto; 1 quando nessun segreto è salvato,
                 non è in base32, non può essere aperto ora (un portachiavi bloccato non viene
                 sbloccato) o il file delle impostazioni non può essere letto, con il motivo
                 sullo standard error.

Le opzioni proprie di Qt (-style, -stylesheet, -reverse, -platform, -display, -session ...)
vengono passate a Qt.
</translation>
    </message>
    <message>
        <source>Unknown option %1, ignored.
</source>
        <translation>Opzione sconosciuta %1, ignorata.
</translation>
    </message>
    <message>
        <source>ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session)
</source>
        <translation>ventrask: nessuno schermo su cui aprire una finestra: né DISPLAY né WAYLAND_DISPLAY sono impostate (avvialo in una sessione del desktop)
</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Copy the one-time password</source>
        <translation>Copia la password monouso</translation>
    </message>
</context>
<context>
    <name>PrintCode</name>
    <message>
        <source>no secret is stored: there is no settings file %1</source>
        <translation>nessun segreto è salvato: non esiste il file delle impostazioni %1</translation>
    </message>
    <message>
        <source>no secret is stored in %1: open the program&apos;s settings, enter the secret and tick &quot;Store password in settings file (protected)&quot;</source>
        <translation>nessun segreto è salvato in %1: apri le impostazioni del programma, inserisci il segreto e spunta &quot;Salva la password nel file delle impostazioni (protetta)&quot;</translation>
    </message>
    <message>
        <source>no secret is stored</source>
        <translation>nessun segreto è salvato</translation>
    </message>
    <message>
        <source>the code cannot be written to standard output</source>
        <translation>il codice non può essere scritto sullo standard output</translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Impossibile decodificare la password come base32.</translation>
    </message>
</context>
<context>
    <name>QrScan</name>
    <message>
        <source>%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.</source>
        <translation>%1 è troppo grande per cercarvi un codice QR: %2 × %3 pixel, più di %4 megapixel.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to look for a QR code in (more than %2 MiB).</source>
        <translation>Il file &quot;%1&quot; è troppo grande per cercarvi un codice QR (più di %2 MiB).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Impossibile leggere il file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot;</source>
        <translation>L&apos;immagine &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: %2.</source>
        <translation>%1 non può essere letta come immagine: %2.</translation>
    </message>
    <message>
        <source>%1 could not be searched for a QR code: there is not enough memory.</source>
        <translation>%1 non può essere esaminata alla ricerca di un codice QR: la memoria non è sufficiente.</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: it is not a PNG, JPEG, BMP, GIF or WebP picture.</source>
        <translation>%1 non può essere letta come immagine: non è un&apos;immagine PNG, JPEG, BMP, GIF o WebP.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 is not used, as someone else could have put it there: %2.</source>
        <translation>Impossibile leggere i codici QR: il modulo %1 del programma non viene usato, perché qualcun altro potrebbe averlo messo lì: %2.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 belongs to another build of Ventrask (the program was replaced while it ran). Start Ventrask again.</source>
        <translation>Impossibile leggere i codici QR: il modulo %1 del programma appartiene a un’altra build di Ventrask (il programma è stato sostituito mentre era in esecuzione). Avvii di nuovo Ventrask.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 cannot be loaded (%2). Reinstall Ventrask.</source>
        <translation>Impossibile leggere i codici QR: il modulo %1 del programma non può essere caricato (%2). Reinstalli Ventrask.</translation>
    </message>
</context>
<context>
    <name>QrSecrets</name>
    <message>
        <source>No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every 30 seconds).</source>
        <translation>Nessun account di questa esportazione genera i codici che genera Ventrask (codici SHA-1 di 6 cifre ogni 30 secondi).</translation>
    </message>
    <message>
        <source>This QR code holds an export that cannot be read.</source>
        <translation>Questo codice QR contiene un&apos;esportazione che non può essere letta.</translation>
    </message>
    <message>
        <source>This QR code holds no authenticator secret.</source>
        <translation>Questo codice QR non contiene alcun segreto di autenticazione.</translation>
    </message>
    <message>
        <source>1 account of the export was left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>1 account dell&apos;esportazione è stato escluso: Ventrask genera solo codici SHA-1 di 6 cifre ogni 30 secondi.</translation>
    </message>
    <message>
        <source>%1 accounts of the export were left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>%1 account dell&apos;esportazione sono stati esclusi: Ventrask genera solo codici SHA-1 di 6 cifre ogni 30 secondi.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1 (%2)</source>
        <translation>Letto dal codice QR: %1 (%2)</translation>
    </message>
    <message>
        <source>Read from the QR code.</source>
        <translation>Letto dal codice QR.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1</source>
        <translation>Letto dal codice QR: %1</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>The screen cannot be captured: there is no session bus.</source>
        <translation>Impossibile catturare lo schermo: non c&apos;è un bus di sessione.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal answered %1.</source>
        <translation>Impossibile catturare lo schermo: il portale per le schermate del desktop ha risposto %1.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal did not answer.</source>
        <translation>Impossibile catturare lo schermo: il portale per le schermate del desktop non ha risposto.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal refused.</source>
        <translation>Impossibile catturare lo schermo: il portale per le schermate del desktop ha rifiutato.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal gave no local file.</source>
        <translation>Impossibile catturare lo schermo: il portale per le schermate del desktop non ha fornito un file locale.</translation>
    </message>
    <message>
        <source>The screen cannot be captured on this desktop.</source>
        <translation>Impossibile catturare lo schermo su questo desktop.</translation>
    </message>
</context>
<context>
    <name>SecretInput</name>
    <message>
        <source>Ventrask makes SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>Ventrask genera codici SHA-1 di 6 cifre ogni 30 secondi.</translation>
    </message>
    <message>
        <source>This address gives &quot;%1&quot; more than once, so it is not clear which value counts.</source>
        <translation>Questo indirizzo indica &quot;%1&quot; più di una volta, quindi non è chiaro quale valore conti.</translation>
    </message>
    <message>
        <source>This address gives a parameter more than once, so it is not clear which value counts.</source>
        <translation>Questo indirizzo indica un parametro più di una volta, quindi non è chiaro quale valore conti.</translation>
    </message>
    <message>
        <source>codes</source>
        <translation>codici</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>codici %1</translation>
    </message>
    <message>
        <source> of 1 digit</source>
        <translation> di 1 cifra</translation>
    </message>
    <message>
        <source> of %1 digits</source>
        <translation> di %1 cifre</translation>
    </message>
    <message>
        <source> every second</source>
        <translation> ogni secondo</translation>
    </message>
    <message>
        <source> every %1 seconds</source>
        <translation> ogni %1 secondi</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source> with an unsupported value for %1</source>
        <translation> con un valore non supportato per %1</translation>
    </message>
    <message>
        <source>This otpauth address cannot be read.</source>
        <translation>Impossibile leggere questo indirizzo otpauth.</translation>
    </message>
    <message>
        <source>This address asks for counter-based (HOTP) codes; %1</source>
        <translation>Questo indirizzo richiede codici basati su contatore (HOTP); %1</translation>
    </message>
    <message>
        <source>This address is not a TOTP address (otpauth://totp/...); %1</source>
        <translation>Questo indirizzo non è un indirizzo TOTP (otpauth://totp/...); %1</translation>
    </message>
    <message>
        <source>This address asks for %1; %2</source>
        <translation>Questo indirizzo richiede %1; %2</translation>
    </message>
    <message>
        <source>This address holds no secret (no &quot;secret=&quot; part).</source>
        <translation>Questo indirizzo non contiene alcun segreto (manca la parte &quot;secret=&quot;).</translation>
    </message>
    <message>
        <source>This is a phone authenticator&apos;s export (otpauth-migration://). Copy it and choose Scan QR code &gt; From the clipboard to take one of its accounts.</source>
        <translation>Questa è un&apos;esportazione di un&apos;app di autenticazione (otpauth-migration://). Copiala e scegli &quot;Scansiona codice QR &gt; Dagli appunti&quot; per prenderne uno degli account.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: nessun codice è stato copiato: %1
</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>Log files (*.log)</source>
        <translation>File di registro (*.log)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>File di testo (*.txt)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No password set - open settings!</source>
        <translation>Nessuna password impostata: apri le impostazioni!</translation>
    </message>
    <message numerus="yes">
        <source>OTP valid for %n second(s)</source>
        <translation>
            <numerusform>OTP valido ancora per %n secondo</numerusform>
            <numerusform>OTP valido ancora per %n secondi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>OTP outdated %n second(s) ago</source>
        <translation>
            <numerusform>OTP scaduto da %n secondo</numerusform>
            <numerusform>OTP scaduto da %n secondi</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Impossibile decodificare la password come base32.</translation>
    </message>
    <message>
        <source>This shortcut is taken by another program.</source>
        <translation>Questa scorciatoia è già usata da un altro programma.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own.</source>
        <translation>Questo desktop non permette ad alcun programma di riservarsi un tasto.</translation>
    </message>
    <message>
        <source>This key cannot be grabbed on this keyboard.</source>
        <translation>Questo tasto non può essere riservato su questa tastiera.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own: bind the command &quot;ventrask --copy&quot; to a key in the desktop&apos;s keyboard settings instead.</source>
        <translation>Questo desktop non permette ad alcun programma di riservarsi un tasto: associa invece il comando &quot;ventrask --copy&quot; a un tasto nelle impostazioni della tastiera del desktop.</translation>
    </message>
    <message>
        <source>Choose a key with Ctrl, Alt or Super, or a function key: a key alone would be taken from every program.</source>
        <translation>Scegli un tasto con Ctrl, Alt o Super, oppure un tasto funzione: un tasto da solo verrebbe tolto a ogni programma.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Visible (buffered) log lines in log window</source>
        <translation>Righe di registro visibili (in memoria) nella finestra del registro</translation>
    </message>
    <message>
        <source>From the &amp;screen</source>
        <translation>Dallo &amp;schermo</translation>
    </message>
    <message>
        <source>From an &amp;image file…</source>
        <translation>Da un file &amp;immagine…</translation>
    </message>
    <message>
        <source>From the &amp;clipboard</source>
        <translation>Dagli &amp;appunti</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be set up: %1</source>
        <translation>Impossibile impostare l&apos;avvio con la sessione del desktop: %1</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be turned off: %1</source>
        <translation>Impossibile disattivare l&apos;avvio con la sessione del desktop: %1</translation>
    </message>
    <message>
        <source>Hide the secret</source>
        <translation>Nascondi il segreto</translation>
    </message>
    <message>
        <source>Show the secret</source>
        <translation>Mostra il segreto</translation>
    </message>
    <message>
        <source>No QR code was found on the screen.</source>
        <translation>Nessun codice QR trovato sullo schermo.</translation>
    </message>
    <message>
        <source>Open an image with a QR code</source>
        <translation>Apri un&apos;immagine con un codice QR</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</source>
        <translation>Immagini (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>No QR code was found in this image.</source>
        <translation>Nessun codice QR trovato in questa immagine.</translation>
    </message>
    <message>
        <source>No QR code was found on the clipboard.</source>
        <translation>Nessun codice QR trovato negli appunti.</translation>
    </message>
    <message>
        <source>The picture on the clipboard is too large to look for a QR code in (more than %1 MiB).</source>
        <translation>L&apos;immagine negli appunti è troppo grande per cercarvi un codice QR (più di %1 MiB).</translation>
    </message>
    <message>
        <source>The picture on the clipboard</source>
        <translation>L&apos;immagine negli appunti</translation>
    </message>
    <message>
        <source>The picture of the screen</source>
        <translation>L&apos;immagine dello schermo</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Built</source>
        <translation>Compilato</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Note di licenza</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>Visita</translation>
    </message>
    <message>
        <source>for updates and documentation.</source>
        <translation>per aggiornamenti e documentazione.</translation>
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
        <translation>Registro</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Pulisci</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Scorrimento automatico</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Registra su file</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Salva su file</translation>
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
        <translation>Genera OTP ora</translation>
    </message>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copia OTP negli appunti</translation>
    </message>
    <message>
        <source>Refresh / generate new OTP automatically</source>
        <translation>Aggiorna / genera un nuovo OTP automaticamente</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Configurazione</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Quits the application</source>
        <translation>Chiude l&apos;applicazione</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Settings pages</source>
        <translation>Pagine delle impostazioni</translation>
    </message>
    <message>
        <source>TOTP</source>
        <translation>TOTP</translation>
    </message>
    <message>
        <source>Password (base32)</source>
        <translation>Password (base32)</translation>
    </message>
    <message>
        <source>Store password in settings file (protected)</source>
        <translation>Salva la password nel file delle impostazioni (protetta)</translation>
    </message>
    <message>
        <source>Scan QR code</source>
        <translation>Scansiona codice QR</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Window always on top</source>
        <translation>Finestra sempre in primo piano</translation>
    </message>
    <message>
        <source>Show an icon in the system tray</source>
        <translation>Mostra un&apos;icona nell&apos;area di notifica</translation>
    </message>
    <message>
        <source>Start with the desktop session</source>
        <translation>Avvia con la sessione del desktop</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Registrazione</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Registra su file</translation>
    </message>
    <message>
        <source>Visible (buffered) log lines in log window:</source>
        <translation>Righe di registro visibili (in memoria) nella finestra del registro:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Shortcut to copy the code:</source>
        <translation>Scorciatoia per copiare il codice:</translation>
    </message>
    <message>
        <source>Clear the copied code from the clipboard after</source>
        <translation>Cancella il codice copiato dagli appunti dopo</translation>
    </message>
    <message>
        <source>Seconds until the copied code is cleared</source>
        <translation>Secondi prima che il codice copiato venga cancellato</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondi</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: nessun codice è stato copiato: %1
</translation>
    </message>
</context>
</TS>
