<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AccountChoice</name>
    <message>
        <source>(an account without a name)</source>
        <translation>(una cuenta sin nombre)</translation>
    </message>
    <message>
        <source>Choose the account</source>
        <translation>Elegir la cuenta</translation>
    </message>
    <message>
        <source>&amp;Accounts in the QR code:</source>
        <translation>&amp;Cuentas del código QR:</translation>
    </message>
    <message>
        <source>Accounts in the QR code</source>
        <translation>Cuentas del código QR</translation>
    </message>
</context>
<context>
    <name>CTrayIcon</name>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copiar OTP al portapapeles</translation>
    </message>
    <message>
        <source>Show Ventrask</source>
        <translation>Mostrar Ventrask</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Cannot open clipboard</source>
        <translation>No se puede abrir el portapapeles</translation>
    </message>
</context>
<context>
    <name>ClockWarning</name>
    <message>
        <source>The system clock is not synchronised: codes may be rejected.</source>
        <translation>El reloj del sistema no está sincronizado: los códigos pueden ser rechazados.</translation>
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
        <translation>Uso: %1 [opciones]
Muestra la contraseña de un solo uso actual (TOTP, RFC 6238) de un secreto, cuenta atrás su
validez, la renueva y la copia al portapapeles. Los argumentos que no son opciones se ignoran.

Opciones:
  -h, --help     Muestra esta ayuda.
  -v, --version  Muestra la información de la versión.
  --minimized    Inicia con la ventana minimizada, o en la bandeja del sistema cuando su icono
                 está activado.
  --copy         Copia el código actual al portapapeles, como hace «Copiar OTP al
                 portapapeles», en el programa que ya se ejecuta para el archivo de
                 configuración (su ventana no pasa al frente), o en uno iniciado minimizado
                 para él. Estado de salida 0 cuando se copió el código; 1 cuando no se puede
                 generar ningún código (no hay secreto, o no es base32) o no hay pantalla, con
                 el motivo en la salida de error estándar.
  --print        Escribe el código actual en la salida estándar; no necesita pantalla. Estado
                 de salida 0 cuando se escribió; 1 cuando no hay ningún secreto guardado, no es
                 base32, no se puede abrir ahora (un depósito de claves bloqueado no se
                 desbloquea) o no se puede leer el archivo de configuración, con el motivo en la
                 salida de error estándar.

Las opciones propias de Qt (-style, -stylesheet, -reverse, -platform, -display, -session ...)
se pasan a Qt.
</translation>
    </message>
    <message>
        <source>Unknown option %1, ignored.
</source>
        <translation>Opción desconocida %1, ignorada.
</translation>
    </message>
    <message>
        <source>ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session)
</source>
        <translation>ventrask: no hay pantalla en la que abrir una ventana: no está definida ni DISPLAY ni WAYLAND_DISPLAY (inícielo en una sesión de escritorio)
</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Copy the one-time password</source>
        <translation>Copiar la contraseña de un solo uso</translation>
    </message>
</context>
<context>
    <name>PrintCode</name>
    <message>
        <source>no secret is stored: there is no settings file %1</source>
        <translation>no hay ningún secreto guardado: no existe el archivo de configuración %1</translation>
    </message>
    <message>
        <source>no secret is stored in %1: open the program&apos;s settings, enter the secret and tick &quot;Store password in settings file (protected)&quot;</source>
        <translation>no hay ningún secreto guardado en %1: abra la configuración del programa, introduzca el secreto y marque «Guardar la contraseña en el archivo de configuración (protegida)»</translation>
    </message>
    <message>
        <source>no secret is stored</source>
        <translation>no hay ningún secreto guardado</translation>
    </message>
    <message>
        <source>the code cannot be written to standard output</source>
        <translation>no se puede escribir el código en la salida estándar</translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>No se pudo descodificar la contraseña como base32.</translation>
    </message>
</context>
<context>
    <name>QrScan</name>
    <message>
        <source>%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.</source>
        <translation>%1 es demasiado grande para buscar un código QR: %2 × %3 píxeles, más de %4 megapíxeles.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to look for a QR code in (more than %2 MiB).</source>
        <translation>El archivo «%1» es demasiado grande para buscar un código QR (más de %2 MiB).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2.</source>
        <translation>No se puede leer el archivo «%1»: %2.</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot;</source>
        <translation>La imagen «%1»</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: %2.</source>
        <translation>%1 no se puede leer como imagen: %2.</translation>
    </message>
    <message>
        <source>%1 could not be searched for a QR code: there is not enough memory.</source>
        <translation>%1 no se pudo examinar en busca de un código QR: no hay memoria suficiente.</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: it is not a PNG, JPEG, BMP, GIF or WebP picture.</source>
        <translation>%1 no se puede leer como imagen: no es una imagen PNG, JPEG, BMP, GIF ni WebP.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 is not used, as someone else could have put it there: %2.</source>
        <translation>No se pueden leer códigos QR: el módulo %1 del programa no se usa, porque otra persona podría haberlo puesto ahí: %2.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 belongs to another build of Ventrask (the program was replaced while it ran). Start Ventrask again.</source>
        <translation>No se pueden leer códigos QR: el módulo %1 del programa pertenece a otra compilación de Ventrask (el programa se reemplazó mientras se ejecutaba). Vuelva a iniciar Ventrask.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 cannot be loaded (%2). Reinstall Ventrask.</source>
        <translation>No se pueden leer códigos QR: el módulo %1 del programa no se puede cargar (%2). Reinstale Ventrask.</translation>
    </message>
</context>
<context>
    <name>QrSecrets</name>
    <message>
        <source>No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every 30 seconds).</source>
        <translation>Ninguna cuenta de esta exportación genera los códigos que genera Ventrask (códigos SHA-1 de 6 dígitos cada 30 segundos).</translation>
    </message>
    <message>
        <source>This QR code holds an export that cannot be read.</source>
        <translation>Este código QR contiene una exportación que no se puede leer.</translation>
    </message>
    <message>
        <source>This QR code holds no authenticator secret.</source>
        <translation>Este código QR no contiene ningún secreto de autenticación.</translation>
    </message>
    <message>
        <source>1 account of the export was left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>Se omitió 1 cuenta de la exportación: Ventrask solo genera códigos SHA-1 de 6 dígitos cada 30 segundos.</translation>
    </message>
    <message>
        <source>%1 accounts of the export were left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>Se omitieron %1 cuentas de la exportación: Ventrask solo genera códigos SHA-1 de 6 dígitos cada 30 segundos.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1 (%2)</source>
        <translation>Leído del código QR: %1 (%2)</translation>
    </message>
    <message>
        <source>Read from the QR code.</source>
        <translation>Leído del código QR.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1</source>
        <translation>Leído del código QR: %1</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>The screen cannot be captured: there is no session bus.</source>
        <translation>No se puede capturar la pantalla: no hay bus de sesión.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal answered %1.</source>
        <translation>No se puede capturar la pantalla: el portal de capturas del escritorio respondió %1.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal did not answer.</source>
        <translation>No se puede capturar la pantalla: el portal de capturas del escritorio no respondió.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal refused.</source>
        <translation>No se puede capturar la pantalla: el portal de capturas del escritorio lo rechazó.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal gave no local file.</source>
        <translation>No se puede capturar la pantalla: el portal de capturas del escritorio no entregó ningún archivo local.</translation>
    </message>
    <message>
        <source>The screen cannot be captured on this desktop.</source>
        <translation>No se puede capturar la pantalla en este escritorio.</translation>
    </message>
</context>
<context>
    <name>SecretInput</name>
    <message>
        <source>Ventrask makes SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>Ventrask genera códigos SHA-1 de 6 dígitos cada 30 segundos.</translation>
    </message>
    <message>
        <source>This address gives &quot;%1&quot; more than once, so it is not clear which value counts.</source>
        <translation>Esta dirección indica «%1» más de una vez, así que no está claro qué valor cuenta.</translation>
    </message>
    <message>
        <source>This address gives a parameter more than once, so it is not clear which value counts.</source>
        <translation>Esta dirección indica un parámetro más de una vez, así que no está claro qué valor cuenta.</translation>
    </message>
    <message>
        <source>codes</source>
        <translation>códigos</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>códigos %1</translation>
    </message>
    <message>
        <source> of 1 digit</source>
        <translation> de 1 dígito</translation>
    </message>
    <message>
        <source> of %1 digits</source>
        <translation> de %1 dígitos</translation>
    </message>
    <message>
        <source> every second</source>
        <translation> cada segundo</translation>
    </message>
    <message>
        <source> every %1 seconds</source>
        <translation> cada %1 segundos</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source> with an unsupported value for %1</source>
        <translation> con un valor no admitido para %1</translation>
    </message>
    <message>
        <source>This otpauth address cannot be read.</source>
        <translation>No se puede leer esta dirección otpauth.</translation>
    </message>
    <message>
        <source>This address asks for counter-based (HOTP) codes; %1</source>
        <translation>Esta dirección pide códigos basados en contador (HOTP); %1</translation>
    </message>
    <message>
        <source>This address is not a TOTP address (otpauth://totp/...); %1</source>
        <translation>Esta dirección no es una dirección TOTP (otpauth://totp/...); %1</translation>
    </message>
    <message>
        <source>This address asks for %1; %2</source>
        <translation>Esta dirección pide %1; %2</translation>
    </message>
    <message>
        <source>This address holds no secret (no &quot;secret=&quot; part).</source>
        <translation>Esta dirección no contiene ningún secreto (no hay parte «secret=»).</translation>
    </message>
    <message>
        <source>This is a phone authenticator&apos;s export (otpauth-migration://). Copy it and choose Scan QR code &gt; From the clipboard to take one of its accounts.</source>
        <translation>Esta es una exportación de una aplicación de autenticación (otpauth-migration://). Cópiela y elija «Escanear código QR &gt; Desde el portapapeles» para tomar una de sus cuentas.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: no se copió ningún código: %1
</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>Log files (*.log)</source>
        <translation>Archivos de registro (*.log)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No password set - open settings!</source>
        <translation>No hay contraseña: ¡abra la configuración!</translation>
    </message>
    <message numerus="yes">
        <source>OTP valid for %n second(s)</source>
        <translation>
            <numerusform>OTP válido durante %n segundo</numerusform>
            <numerusform>OTP válido durante %n segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>OTP outdated %n second(s) ago</source>
        <translation>
            <numerusform>OTP caducado hace %n segundo</numerusform>
            <numerusform>OTP caducado hace %n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>No se pudo descodificar la contraseña como base32.</translation>
    </message>
    <message>
        <source>This shortcut is taken by another program.</source>
        <translation>Este atajo ya lo usa otro programa.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own.</source>
        <translation>Este escritorio no permite que ningún programa reserve una tecla propia.</translation>
    </message>
    <message>
        <source>This key cannot be grabbed on this keyboard.</source>
        <translation>Esta tecla no se puede reservar en este teclado.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own: bind the command &quot;ventrask --copy&quot; to a key in the desktop&apos;s keyboard settings instead.</source>
        <translation>Este escritorio no permite que ningún programa reserve una tecla propia: asigne en su lugar el comando «ventrask --copy» a una tecla en la configuración del teclado del escritorio.</translation>
    </message>
    <message>
        <source>Choose a key with Ctrl, Alt or Super, or a function key: a key alone would be taken from every program.</source>
        <translation>Elija una tecla con Ctrl, Alt o Super, o una tecla de función: una tecla sola se quitaría a todos los programas.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Visible (buffered) log lines in log window</source>
        <translation>Líneas de registro visibles (en búfer) en la ventana de registro</translation>
    </message>
    <message>
        <source>From the &amp;screen</source>
        <translation>Desde la &amp;pantalla</translation>
    </message>
    <message>
        <source>From an &amp;image file…</source>
        <translation>Desde un archivo de &amp;imagen…</translation>
    </message>
    <message>
        <source>From the &amp;clipboard</source>
        <translation>Desde el porta&amp;papeles</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be set up: %1</source>
        <translation>No se pudo configurar el inicio con la sesión de escritorio: %1</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be turned off: %1</source>
        <translation>No se pudo desactivar el inicio con la sesión de escritorio: %1</translation>
    </message>
    <message>
        <source>Hide the secret</source>
        <translation>Ocultar el secreto</translation>
    </message>
    <message>
        <source>Show the secret</source>
        <translation>Mostrar el secreto</translation>
    </message>
    <message>
        <source>No QR code was found on the screen.</source>
        <translation>No se encontró ningún código QR en la pantalla.</translation>
    </message>
    <message>
        <source>Open an image with a QR code</source>
        <translation>Abrir una imagen con un código QR</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</source>
        <translation>Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>No QR code was found in this image.</source>
        <translation>No se encontró ningún código QR en esta imagen.</translation>
    </message>
    <message>
        <source>No QR code was found on the clipboard.</source>
        <translation>No se encontró ningún código QR en el portapapeles.</translation>
    </message>
    <message>
        <source>The picture on the clipboard is too large to look for a QR code in (more than %1 MiB).</source>
        <translation>La imagen del portapapeles es demasiado grande para buscar un código QR (más de %1 MiB).</translation>
    </message>
    <message>
        <source>The picture on the clipboard</source>
        <translation>La imagen del portapapeles</translation>
    </message>
    <message>
        <source>The picture of the screen</source>
        <translation>La imagen de la pantalla</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Built</source>
        <translation>Compilado</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Avisos de licencia</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>Visite</translation>
    </message>
    <message>
        <source>for updates and documentation.</source>
        <translation>para actualizaciones y documentación.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
        <translation>Limpiar</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Desplazamiento automático</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Registrar en archivo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Guardar en archivo</translation>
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
        <translation>Generar OTP ahora</translation>
    </message>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copiar OTP al portapapeles</translation>
    </message>
    <message>
        <source>Refresh / generate new OTP automatically</source>
        <translation>Actualizar / generar un OTP nuevo automáticamente</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Configuración</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Quits the application</source>
        <translation>Cierra la aplicación</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Settings pages</source>
        <translation>Páginas de configuración</translation>
    </message>
    <message>
        <source>TOTP</source>
        <translation>TOTP</translation>
    </message>
    <message>
        <source>Password (base32)</source>
        <translation>Contraseña (base32)</translation>
    </message>
    <message>
        <source>Store password in settings file (protected)</source>
        <translation>Guardar la contraseña en el archivo de configuración (protegida)</translation>
    </message>
    <message>
        <source>Scan QR code</source>
        <translation>Escanear código QR</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Window always on top</source>
        <translation>Ventana siempre encima</translation>
    </message>
    <message>
        <source>Show an icon in the system tray</source>
        <translation>Mostrar un icono en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Start with the desktop session</source>
        <translation>Iniciar con la sesión de escritorio</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Registrar en archivo</translation>
    </message>
    <message>
        <source>Visible (buffered) log lines in log window:</source>
        <translation>Líneas de registro visibles (en búfer) en la ventana de registro:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Shortcut to copy the code:</source>
        <translation>Atajo para copiar el código:</translation>
    </message>
    <message>
        <source>Clear the copied code from the clipboard after</source>
        <translation>Borrar el código copiado del portapapeles tras</translation>
    </message>
    <message>
        <source>Seconds until the copied code is cleared</source>
        <translation>Segundos hasta que se borra el código copiado</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>segundos</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: no se copió ningún código: %1
</translation>
    </message>
</context>
</TS>
