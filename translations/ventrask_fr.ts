<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AccountChoice</name>
    <message>
        <source>(an account without a name)</source>
        <translation>(un compte sans nom)</translation>
    </message>
    <message>
        <source>Choose the account</source>
        <translation>Choisir le compte</translation>
    </message>
    <message>
        <source>&amp;Accounts in the QR code:</source>
        <translation>&amp;Comptes du code QR&#xa0;:</translation>
    </message>
    <message>
        <source>Accounts in the QR code</source>
        <translation>Comptes du code QR</translation>
    </message>
</context>
<context>
    <name>CTrayIcon</name>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copier l&apos;OTP dans le presse-papiers</translation>
    </message>
    <message>
        <source>Show Ventrask</source>
        <translation>Afficher Ventrask</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Cannot open clipboard</source>
        <translation>Impossible d&apos;ouvrir le presse-papiers</translation>
    </message>
</context>
<context>
    <name>ClockWarning</name>
    <message>
        <source>The system clock is not synchronised: codes may be rejected.</source>
        <translation>L&apos;horloge du système n&apos;est pas synchronisée&#xa0;: les codes peuvent être refusés.</translation>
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
        <translation>Utilisation&#xa0;: %1 [options]
Affiche le mot de passe à usage unique actuel (TOTP, RFC 6238) d&apos;un secret, décompte sa
validité, le renouvelle et le copie dans le presse-papiers. Les arguments qui ne sont pas des
options sont ignorés.

Options&#xa0;:
  -h, --help     Affiche cette aide.
  -v, --version  Affiche les informations de version.
  --minimized    Démarre avec la fenêtre réduite, ou dans la zone de notification quand son
                 icône est activée.
  --copy         Copie le code actuel dans le presse-papiers, comme «&#xa0;Copier l&apos;OTP dans le
                 presse-papiers&#xa0;», dans le programme déjà lancé pour le fichier de paramètres
                 (sa fenêtre n&apos;est pas mise au premier plan), ou dans un programme lancé réduit
                 pour lui. Code de sortie 0 quand le code a été copié&#xa0;; 1 quand aucun code ne
                 peut être produit (pas de secret, ou un secret qui n&apos;est pas en base32) ou
                 qu&apos;il n&apos;y a pas d&apos;affichage, avec la raison sur la sortie d&apos;erreur standard.
  --print        Écrit le code actuel sur la sortie standard&#xa0;; n&apos;a besoin d&apos;aucun affichage.
                 Code de sortie 0 quand il a été écrit&#xa0;; 1 quand aucun secret n&apos;est enregistré,
                 qu&apos;il n&apos;est pas en base32, qu&apos;il ne peut pas être ouvert maintenant (un
                 trousseau verrouillé n&apos;est pas déverrouillé) ou que le fichier de paramètres ne
                 peut pas être lu, avec la raison sur la sortie d&apos;erreur standard.

Les options propres à Qt (-style, -stylesheet, -reverse, -platform, -display, -session ...)
sont transmises à Qt.
</translation>
    </message>
    <message>
        <source>Unknown option %1, ignored.
</source>
        <translation>Option inconnue %1, ignorée.
</translation>
    </message>
    <message>
        <source>ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session)
</source>
        <translation>ventrask&#xa0;: aucun affichage où ouvrir une fenêtre&#xa0;: ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini (lancez-le dans une session de bureau)
</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Copy the one-time password</source>
        <translation>Copier le mot de passe à usage unique</translation>
    </message>
</context>
<context>
    <name>PrintCode</name>
    <message>
        <source>no secret is stored: there is no settings file %1</source>
        <translation>aucun secret n&apos;est enregistré&#xa0;: il n&apos;y a pas de fichier de paramètres %1</translation>
    </message>
    <message>
        <source>no secret is stored in %1: open the program&apos;s settings, enter the secret and tick &quot;Store password in settings file (protected)&quot;</source>
        <translation>aucun secret n&apos;est enregistré dans %1&#xa0;: ouvrez les paramètres du programme, saisissez le secret et cochez «&#xa0;Enregistrer le mot de passe dans le fichier de paramètres (protégé)&#xa0;»</translation>
    </message>
    <message>
        <source>no secret is stored</source>
        <translation>aucun secret n&apos;est enregistré</translation>
    </message>
    <message>
        <source>the code cannot be written to standard output</source>
        <translation>le code ne peut pas être écrit sur la sortie standard</translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Impossible de décoder le mot de passe en base32.</translation>
    </message>
</context>
<context>
    <name>QrScan</name>
    <message>
        <source>%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.</source>
        <translation>%1 est trop grande pour y chercher un code QR&#xa0;: %2 × %3 pixels, plus de %4 mégapixels.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to look for a QR code in (more than %2 MiB).</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» est trop grand pour y chercher un code QR (plus de %2 Mio).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» ne peut pas être lu&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot;</source>
        <translation>L&apos;image «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: %2.</source>
        <translation>%1 ne peut pas être lue comme image&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 could not be searched for a QR code: there is not enough memory.</source>
        <translation>%1 n&apos;a pas pu être examinée pour y chercher un code QR&#xa0;: la mémoire est insuffisante.</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: it is not a PNG, JPEG, BMP, GIF or WebP picture.</source>
        <translation>%1 ne peut pas être lue comme image&#xa0;: ce n&apos;est pas une image PNG, JPEG, BMP, GIF ou WebP.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 is not used, as someone else could have put it there: %2.</source>
        <translation>Impossible de lire les codes QR : le module %1 du programme n’est pas utilisé, car quelqu’un d’autre a pu le placer là : %2.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 belongs to another build of Ventrask (the program was replaced while it ran). Start Ventrask again.</source>
        <translation>Impossible de lire les codes QR : le module %1 du programme appartient à une autre compilation de Ventrask (le programme a été remplacé pendant son exécution). Redémarrez Ventrask.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 cannot be loaded (%2). Reinstall Ventrask.</source>
        <translation>Impossible de lire les codes QR : le module %1 du programme ne peut pas être chargé (%2). Réinstallez Ventrask.</translation>
    </message>
</context>
<context>
    <name>QrSecrets</name>
    <message>
        <source>No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every 30 seconds).</source>
        <translation>Aucun compte de cet export ne produit les codes que produit Ventrask (codes SHA-1 de 6 chiffres toutes les 30 secondes).</translation>
    </message>
    <message>
        <source>This QR code holds an export that cannot be read.</source>
        <translation>Ce code QR contient un export illisible.</translation>
    </message>
    <message>
        <source>This QR code holds no authenticator secret.</source>
        <translation>Ce code QR ne contient aucun secret d&apos;authentification.</translation>
    </message>
    <message>
        <source>1 account of the export was left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>1 compte de l&apos;export a été ignoré&#xa0;: Ventrask ne produit que des codes SHA-1 de 6 chiffres toutes les 30 secondes.</translation>
    </message>
    <message>
        <source>%1 accounts of the export were left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>%1 comptes de l&apos;export ont été ignorés&#xa0;: Ventrask ne produit que des codes SHA-1 de 6 chiffres toutes les 30 secondes.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1 (%2)</source>
        <translation>Lu depuis le code QR&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>Read from the QR code.</source>
        <translation>Lu depuis le code QR.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1</source>
        <translation>Lu depuis le code QR&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>The screen cannot be captured: there is no session bus.</source>
        <translation>Impossible de capturer l&apos;écran&#xa0;: il n&apos;y a pas de bus de session.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal answered %1.</source>
        <translation>Impossible de capturer l&apos;écran&#xa0;: le portail de capture d&apos;écran du bureau a répondu %1.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal did not answer.</source>
        <translation>Impossible de capturer l&apos;écran&#xa0;: le portail de capture d&apos;écran du bureau n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal refused.</source>
        <translation>Impossible de capturer l&apos;écran&#xa0;: le portail de capture d&apos;écran du bureau a refusé.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal gave no local file.</source>
        <translation>Impossible de capturer l&apos;écran&#xa0;: le portail de capture d&apos;écran du bureau n&apos;a fourni aucun fichier local.</translation>
    </message>
    <message>
        <source>The screen cannot be captured on this desktop.</source>
        <translation>Impossible de capturer l&apos;écran sur ce bureau.</translation>
    </message>
</context>
<context>
    <name>SecretInput</name>
    <message>
        <source>Ventrask makes SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>Ventrask produit des codes SHA-1 de 6 chiffres toutes les 30 secondes.</translation>
    </message>
    <message>
        <source>This address gives &quot;%1&quot; more than once, so it is not clear which value counts.</source>
        <translation>Cette adresse indique «&#xa0;%1&#xa0;» plus d&apos;une fois&#xa0;: on ne sait pas quelle valeur compte.</translation>
    </message>
    <message>
        <source>This address gives a parameter more than once, so it is not clear which value counts.</source>
        <translation>Cette adresse indique un paramètre plus d&apos;une fois&#xa0;: on ne sait pas quelle valeur compte.</translation>
    </message>
    <message>
        <source>codes</source>
        <translation>des codes</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>des codes %1</translation>
    </message>
    <message>
        <source> of 1 digit</source>
        <translation> d&apos;un chiffre</translation>
    </message>
    <message>
        <source> of %1 digits</source>
        <translation> de %1 chiffres</translation>
    </message>
    <message>
        <source> every second</source>
        <translation> toutes les secondes</translation>
    </message>
    <message>
        <source> every %1 seconds</source>
        <translation> toutes les %1 secondes</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source> with an unsupported value for %1</source>
        <translation> avec une valeur non prise en charge pour %1</translation>
    </message>
    <message>
        <source>This otpauth address cannot be read.</source>
        <translation>Cette adresse otpauth est illisible.</translation>
    </message>
    <message>
        <source>This address asks for counter-based (HOTP) codes; %1</source>
        <translation>Cette adresse demande des codes basés sur un compteur (HOTP)&#xa0;; %1</translation>
    </message>
    <message>
        <source>This address is not a TOTP address (otpauth://totp/...); %1</source>
        <translation>Cette adresse n&apos;est pas une adresse TOTP (otpauth://totp/...)&#xa0;; %1</translation>
    </message>
    <message>
        <source>This address asks for %1; %2</source>
        <translation>Cette adresse demande %1&#xa0;; %2</translation>
    </message>
    <message>
        <source>This address holds no secret (no &quot;secret=&quot; part).</source>
        <translation>Cette adresse ne contient aucun secret (pas de partie «&#xa0;secret=&#xa0;»).</translation>
    </message>
    <message>
        <source>This is a phone authenticator&apos;s export (otpauth-migration://). Copy it and choose Scan QR code &gt; From the clipboard to take one of its accounts.</source>
        <translation>Ceci est un export d&apos;une application d&apos;authentification (otpauth-migration://). Copiez-le et choisissez «&#xa0;Scanner un code QR &gt; Depuis le presse-papiers&#xa0;» pour en reprendre un compte.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask&#xa0;: aucun code n&apos;a été copié&#xa0;: %1
</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>Log files (*.log)</source>
        <translation>Fichiers journaux (*.log)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No password set - open settings!</source>
        <translation>Aucun mot de passe défini – ouvrez les paramètres&#xa0;!</translation>
    </message>
    <message numerus="yes">
        <source>OTP valid for %n second(s)</source>
        <translation>
            <numerusform>OTP valide encore %n seconde</numerusform>
            <numerusform>OTP valide encore %n secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>OTP outdated %n second(s) ago</source>
        <translation>
            <numerusform>OTP expiré depuis %n seconde</numerusform>
            <numerusform>OTP expiré depuis %n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Impossible de décoder le mot de passe en base32.</translation>
    </message>
    <message>
        <source>This shortcut is taken by another program.</source>
        <translation>Ce raccourci est déjà utilisé par un autre programme.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own.</source>
        <translation>Ce bureau ne permet à aucun programme de réserver une touche pour lui.</translation>
    </message>
    <message>
        <source>This key cannot be grabbed on this keyboard.</source>
        <translation>Cette touche ne peut pas être réservée sur ce clavier.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own: bind the command &quot;ventrask --copy&quot; to a key in the desktop&apos;s keyboard settings instead.</source>
        <translation>Ce bureau ne permet à aucun programme de réserver une touche pour lui&#xa0;: associez plutôt la commande «&#xa0;ventrask --copy&#xa0;» à une touche dans les paramètres du clavier du bureau.</translation>
    </message>
    <message>
        <source>Choose a key with Ctrl, Alt or Super, or a function key: a key alone would be taken from every program.</source>
        <translation>Choisissez une touche avec Ctrl, Alt ou Super, ou une touche de fonction : une touche seule serait retirée à tous les programmes.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Visible (buffered) log lines in log window</source>
        <translation>Lignes de journal visibles (en mémoire) dans la fenêtre du journal</translation>
    </message>
    <message>
        <source>From the &amp;screen</source>
        <translation>Depuis l&apos;&amp;écran</translation>
    </message>
    <message>
        <source>From an &amp;image file…</source>
        <translation>Depuis un fichier &amp;image…</translation>
    </message>
    <message>
        <source>From the &amp;clipboard</source>
        <translation>Depuis le &amp;presse-papiers</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be set up: %1</source>
        <translation>Le démarrage avec la session de bureau n&apos;a pas pu être configuré&#xa0;: %1</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be turned off: %1</source>
        <translation>Le démarrage avec la session de bureau n&apos;a pas pu être désactivé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Hide the secret</source>
        <translation>Masquer le secret</translation>
    </message>
    <message>
        <source>Show the secret</source>
        <translation>Afficher le secret</translation>
    </message>
    <message>
        <source>No QR code was found on the screen.</source>
        <translation>Aucun code QR n&apos;a été trouvé à l&apos;écran.</translation>
    </message>
    <message>
        <source>Open an image with a QR code</source>
        <translation>Ouvrir une image contenant un code QR</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>No QR code was found in this image.</source>
        <translation>Aucun code QR n&apos;a été trouvé dans cette image.</translation>
    </message>
    <message>
        <source>No QR code was found on the clipboard.</source>
        <translation>Aucun code QR n&apos;a été trouvé dans le presse-papiers.</translation>
    </message>
    <message>
        <source>The picture on the clipboard is too large to look for a QR code in (more than %1 MiB).</source>
        <translation>L&apos;image du presse-papiers est trop grande pour y chercher un code QR (plus de %1 Mio).</translation>
    </message>
    <message>
        <source>The picture on the clipboard</source>
        <translation>L&apos;image du presse-papiers</translation>
    </message>
    <message>
        <source>The picture of the screen</source>
        <translation>L&apos;image de l&apos;écran</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Built</source>
        <translation>Compilé le</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Avis de licence</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>Visitez</translation>
    </message>
    <message>
        <source>for updates and documentation.</source>
        <translation>pour les mises à jour et la documentation.</translation>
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
        <translation>Journal</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Défilement automatique</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Journaliser dans un fichier</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Enregistrer dans un fichier</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>OTP:</source>
        <translation>OTP&#xa0;:</translation>
    </message>
    <message>
        <source>OTP</source>
        <translation>OTP</translation>
    </message>
    <message>
        <source>Generate OTP now</source>
        <translation>Générer l&apos;OTP maintenant</translation>
    </message>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copier l&apos;OTP dans le presse-papiers</translation>
    </message>
    <message>
        <source>Refresh / generate new OTP automatically</source>
        <translation>Actualiser / générer un nouvel OTP automatiquement</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>A&amp;ffichage</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Quits the application</source>
        <translation>Quitte l&apos;application</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Settings pages</source>
        <translation>Pages des paramètres</translation>
    </message>
    <message>
        <source>TOTP</source>
        <translation>TOTP</translation>
    </message>
    <message>
        <source>Password (base32)</source>
        <translation>Mot de passe (base32)</translation>
    </message>
    <message>
        <source>Store password in settings file (protected)</source>
        <translation>Enregistrer le mot de passe dans le fichier de paramètres (protégé)</translation>
    </message>
    <message>
        <source>Scan QR code</source>
        <translation>Scanner un code QR</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Window always on top</source>
        <translation>Fenêtre toujours au premier plan</translation>
    </message>
    <message>
        <source>Show an icon in the system tray</source>
        <translation>Afficher une icône dans la zone de notification</translation>
    </message>
    <message>
        <source>Start with the desktop session</source>
        <translation>Démarrer avec la session de bureau</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Journalisation</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Journaliser dans un fichier</translation>
    </message>
    <message>
        <source>Visible (buffered) log lines in log window:</source>
        <translation>Lignes de journal visibles (en mémoire) dans la fenêtre du journal&#xa0;:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Shortcut to copy the code:</source>
        <translation>Raccourci pour copier le code&#xa0;:</translation>
    </message>
    <message>
        <source>Clear the copied code from the clipboard after</source>
        <translation>Effacer le code copié du presse-papiers après</translation>
    </message>
    <message>
        <source>Seconds until the copied code is cleared</source>
        <translation>Secondes avant l&apos;effacement du code copié</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask&#xa0;: aucun code n&apos;a été copié&#xa0;: %1
</translation>
    </message>
</context>
</TS>
