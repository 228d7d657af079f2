<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AccountChoice</name>
    <message>
        <source>(an account without a name)</source>
        <translation>(uma conta sem nome)</translation>
    </message>
    <message>
        <source>Choose the account</source>
        <translation>Escolher a conta</translation>
    </message>
    <message>
        <source>&amp;Accounts in the QR code:</source>
        <translation>&amp;Contas no código QR:</translation>
    </message>
    <message>
        <source>Accounts in the QR code</source>
        <translation>Contas no código QR</translation>
    </message>
</context>
<context>
    <name>CTrayIcon</name>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copiar OTP para a área de transferência</translation>
    </message>
    <message>
        <source>Show Ventrask</source>
        <translation>Mostrar o Ventrask</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>Cannot open clipboard</source>
        <translation>Não é possível abrir a área de transferência</translation>
    </message>
</context>
<context>
    <name>ClockWarning</name>
    <message>
        <source>The system clock is not synchronised: codes may be rejected.</source>
        <translation>O relógio do sistema não está sincronizado: os códigos podem ser recusados.</translation>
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
        <translation>Uso: %1 [opções]
Mostra a senha de uso único atual (TOTP, RFC 6238) de um segredo, faz a contagem regressiva
da sua validade, renova-a e copia-a para a área de transferência. Argumentos que não são
opções são ignorados.

Opções:
  -h, --help     Mostra esta ajuda.
  -v, --version  Mostra as informações de versão.
  --minimized    Inicia com a janela minimizada, ou na bandeja do sistema quando seu ícone
                 está ativado.
  --copy         Copia o código atual para a área de transferência, como faz &quot;Copiar OTP para
                 a área de transferência&quot;, no programa que já está em execução para o arquivo
                 de configurações (sua janela não é trazida para a frente), ou em um iniciado
                 minimizado para ele. Status de saída 0 quando o código foi copiado; 1 quando
                 nenhum código pode ser gerado (nenhum segredo, ou um que não é base32) ou não
                 há tela, com o motivo na saída de erro padrão.
  --print        Escreve o código atual na saída padrão; não precisa de tela. Status de saída
                 0 quando ele foi escrito; 1 quando nenhum segredo está salvo, ele não é base32,
                 não pode ser aberto agora (um chaveiro bloqueado não é desbloqueado) ou o
                 arquivo de configurações não pode ser lido, com o motivo na saída de erro
                 padrão.

As opções próprias do Qt (-style, -stylesheet, -reverse, -platform, -display, -session ...)
são passadas ao Qt.
</translation>
    </message>
    <message>
        <source>Unknown option %1, ignored.
</source>
        <translation>Opção desconhecida %1, ignorada.
</translation>
    </message>
    <message>
        <source>ventrask: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session)
</source>
        <translation>ventrask: nenhuma tela para abrir uma janela: nem DISPLAY nem WAYLAND_DISPLAY está definida (inicie-o em uma sessão da área de trabalho)
</translation>
    </message>
</context>
<context>
    <name>PortalShortcut</name>
    <message>
        <source>Copy the one-time password</source>
        <translation>Copiar a senha de uso único</translation>
    </message>
</context>
<context>
    <name>PrintCode</name>
    <message>
        <source>no secret is stored: there is no settings file %1</source>
        <translation>nenhum segredo está salvo: não há arquivo de configurações %1</translation>
    </message>
    <message>
        <source>no secret is stored in %1: open the program&apos;s settings, enter the secret and tick &quot;Store password in settings file (protected)&quot;</source>
        <translation>nenhum segredo está salvo em %1: abra as configurações do programa, digite o segredo e marque &quot;Salvar a senha no arquivo de configurações (protegida)&quot;</translation>
    </message>
    <message>
        <source>no secret is stored</source>
        <translation>nenhum segredo está salvo</translation>
    </message>
    <message>
        <source>the code cannot be written to standard output</source>
        <translation>o código não pode ser escrito na saída padrão</translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Não foi possível decodificar a senha como base32.</translation>
    </message>
</context>
<context>
    <name>QrScan</name>
    <message>
        <source>%1 is too large to look for a QR code in: %2 × %3 pixels, more than %4 megapixels.</source>
        <translation>%1 é grande demais para procurar um código QR: %2 × %3 pixels, mais de %4 megapixels.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to look for a QR code in (more than %2 MiB).</source>
        <translation>O arquivo &quot;%1&quot; é grande demais para procurar um código QR (mais de %2 MiB).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Não é possível ler o arquivo &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>The image &quot;%1&quot;</source>
        <translation>A imagem &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: %2.</source>
        <translation>%1 não pode ser lida como imagem: %2.</translation>
    </message>
    <message>
        <source>%1 could not be searched for a QR code: there is not enough memory.</source>
        <translation>%1 não pôde ser examinada em busca de um código QR: não há memória suficiente.</translation>
    </message>
    <message>
        <source>%1 cannot be read as an image: it is not a PNG, JPEG, BMP, GIF or WebP picture.</source>
        <translation>%1 não pode ser lida como imagem: não é uma imagem PNG, JPEG, BMP, GIF ou WebP.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 is not used, as someone else could have put it there: %2.</source>
        <translation>Não é possível ler códigos QR: o módulo %1 do programa não é usado, pois outra pessoa pode tê-lo colocado ali: %2.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 belongs to another build of Ventrask (the program was replaced while it ran). Start Ventrask again.</source>
        <translation>Não é possível ler códigos QR: o módulo %1 do programa pertence a outra compilação do Ventrask (o programa foi substituído enquanto era executado). Inicie o Ventrask novamente.</translation>
    </message>
    <message>
        <source>QR codes cannot be read: the program&apos;s module %1 cannot be loaded (%2). Reinstall Ventrask.</source>
        <translation>Não é possível ler códigos QR: o módulo %1 do programa não pode ser carregado (%2). Reinstale o Ventrask.</translation>
    </message>
</context>
<context>
    <name>QrSecrets</name>
    <message>
        <source>No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every 30 seconds).</source>
        <translation>Nenhuma conta desta exportação gera os códigos que o Ventrask gera (códigos SHA-1 de 6 dígitos a cada 30 segundos).</translation>
    </message>
    <message>
        <source>This QR code holds an export that cannot be read.</source>
        <translation>Este código QR contém uma exportação que não pode ser lida.</translation>
    </message>
    <message>
        <source>This QR code holds no authenticator secret.</source>
        <translation>Este código QR não contém nenhum segredo de autenticação.</translation>
    </message>
    <message>
        <source>1 account of the export was left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>1 conta da exportação foi deixada de fora: o Ventrask gera apenas códigos SHA-1 de 6 dígitos a cada 30 segundos.</translation>
    </message>
    <message>
        <source>%1 accounts of the export were left out: Ventrask makes only SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>%1 contas da exportação foram deixadas de fora: o Ventrask gera apenas códigos SHA-1 de 6 dígitos a cada 30 segundos.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1 (%2)</source>
        <translation>Lido do código QR: %1 (%2)</translation>
    </message>
    <message>
        <source>Read from the QR code.</source>
        <translation>Lido do código QR.</translation>
    </message>
    <message>
        <source>Read from the QR code: %1</source>
        <translation>Lido do código QR: %1</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>The screen cannot be captured: there is no session bus.</source>
        <translation>Não é possível capturar a tela: não há barramento de sessão.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal answered %1.</source>
        <translation>Não é possível capturar a tela: o portal de captura de tela da área de trabalho respondeu %1.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal did not answer.</source>
        <translation>Não é possível capturar a tela: o portal de captura de tela da área de trabalho não respondeu.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal refused.</source>
        <translation>Não é possível capturar a tela: o portal de captura de tela da área de trabalho recusou.</translation>
    </message>
    <message>
        <source>The screen cannot be captured: the desktop&apos;s screenshot portal gave no local file.</source>
        <translation>Não é possível capturar a tela: o portal de captura de tela da área de trabalho não forneceu um arquivo local.</translation>
    </message>
    <message>
        <source>The screen cannot be captured on this desktop.</source>
        <translation>Não é possível capturar a tela nesta área de trabalho.</translation>
    </message>
</context>
<context>
    <name>SecretInput</name>
    <message>
        <source>Ventrask makes SHA-1 codes of 6 digits every 30 seconds.</source>
        <translation>O Ventrask gera códigos SHA-1 de 6 dígitos a cada 30 segundos.</translation>
    </message>
    <message>
        <source>This address gives &quot;%1&quot; more than once, so it is not clear which value counts.</source>
        <translation>Este endereço informa &quot;%1&quot; mais de uma vez, então não está claro qual valor vale.</translation>
    </message>
    <message>
        <source>This address gives a parameter more than once, so it is not clear which value counts.</source>
        <translation>Este endereço informa um parâmetro mais de uma vez, então não está claro qual valor vale.</translation>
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
        <translation> a cada segundo</translation>
    </message>
    <message>
        <source> every %1 seconds</source>
        <translation> a cada %1 segundos</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source> with an unsupported value for %1</source>
        <translation> com um valor não suportado para %1</translation>
    </message>
    <message>
        <source>This otpauth address cannot be read.</source>
        <translation>Não é possível ler este endereço otpauth.</translation>
    </message>
    <message>
        <source>This address asks for counter-based (HOTP) codes; %1</source>
        <translation>Este endereço pede códigos baseados em contador (HOTP); %1</translation>
    </message>
    <message>
        <source>This address is not a TOTP address (otpauth://totp/...); %1</source>
        <translation>Este endereço não é um endereço TOTP (otpauth://totp/...); %1</translation>
    </message>
    <message>
        <source>This address asks for %1; %2</source>
        <translation>Este endereço pede %1; %2</translation>
    </message>
    <message>
        <source>This address holds no secret (no &quot;secret=&quot; part).</source>
        <translation>Este endereço não contém nenhum segredo (não há a parte &quot;secret=&quot;).</translation>
    </message>
    <message>
        <source>This is a phone authenticator&apos;s export (otpauth-migration://). Copy it and choose Scan QR code &gt; From the clipboard to take one of its accounts.</source>
        <translation>Esta é uma exportação de um aplicativo autenticador (otpauth-migration://). Copie-a e escolha &quot;Ler código QR &gt; Da área de transferência&quot; para usar uma de suas contas.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>ventrask: no code was copied: %1
</source>
        <translation>ventrask: nenhum código foi copiado: %1
</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>Log files (*.log)</source>
        <translation>Arquivos de registro (*.log)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Arquivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>Any files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>No password set - open settings!</source>
        <translation>Nenhuma senha definida – abra as configurações!</translation>
    </message>
    <message numerus="yes">
        <source>OTP valid for %n second(s)</source>
        <translation>
            <numerusform>OTP válido por %n segundo</numerusform>
            <numerusform>OTP válido por %n segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>OTP outdated %n second(s) ago</source>
        <translation>
            <numerusform>OTP expirado há %n segundo</numerusform>
            <numerusform>OTP expirado há %n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to decode password as base32.</source>
        <translation>Não foi possível decodificar a senha como base32.</translation>
    </message>
    <message>
        <source>This shortcut is taken by another program.</source>
        <translation>Este atalho já é usado por outro programa.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own.</source>
        <translation>Esta área de trabalho não permite que nenhum programa reserve uma tecla própria.</translation>
    </message>
    <message>
        <source>This key cannot be grabbed on this keyboard.</source>
        <translation>Esta tecla não pode ser reservada neste teclado.</translation>
    </message>
    <message>
        <source>This desktop lets no program grab a key of its own: bind the command &quot;ventrask --copy&quot; to a key in the desktop&apos;s keyboard settings instead.</source>
        <translation>Esta área de trabalho não permite que nenhum programa reserve uma tecla própria: associe o comando &quot;ventrask --copy&quot; a uma tecla nas configurações de teclado da área de trabalho.</translation>
    </message>
    <message>
        <source>Choose a key with Ctrl, Alt or Super, or a function key: a key alone would be taken from every program.</source>
        <translation>Escolha uma tecla com Ctrl, Alt ou Super, ou uma tecla de função: uma tecla sozinha seria tirada de todos os programas.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Visible (buffered) log lines in log window</source>
        <translation>Linhas de registro visíveis (em buffer) na janela de registro</translation>
    </message>
    <message>
        <source>From the &amp;screen</source>
        <translation>Da &amp;tela</translation>
    </message>
    <message>
        <source>From an &amp;image file…</source>
        <translation>De um arquivo de &amp;imagem…</translation>
    </message>
    <message>
        <source>From the &amp;clipboard</source>
        <translation>Da área de trans&amp;ferência</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be set up: %1</source>
        <translation>Não foi possível configurar o início com a sessão da área de trabalho: %1</translation>
    </message>
    <message>
        <source>The start with the desktop session could not be turned off: %1</source>
        <translation>Não foi possível desativar o início com a sessão da área de trabalho: %1</translation>
    </message>
    <message>
        <source>Hide the secret</source>
        <translation>Ocultar o segredo</translation>
    </message>
    <message>
        <source>Show the secret</source>
        <translation>Mostrar o segredo</translation>
    </message>
    <message>
        <source>No QR code was found on the screen.</source>
        <translation>Nenhum código QR foi encontrado na tela.</translation>
    </message>
    <message>
        <source>Open an image with a QR code</source>
        <translation>Abrir uma imagem com um código QR</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</source>
        <translation>Imagens (*.png *.jpg *.jpeg *.bmp *.gif *.webp)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>No QR code was found in this image.</source>
        <translation>Nenhum código QR foi encontrado nesta imagem.</translation>
    </message>
    <message>
        <source>No QR code was found on the clipboard.</source>
        <translation>Nenhum código QR foi encontrado na área de transferência.</translation>
    </message>
    <message>
        <source>The picture on the clipboard is too large to look for a QR code in (more than %1 MiB).</source>
        <translation>A imagem da área de transferência é grande demais para procurar um código QR (mais de %1 MiB).</translation>
    </message>
    <message>
        <source>The picture on the clipboard</source>
        <translation>A imagem da área de transferência</translation>
    </message>
    <message>
        <source>The picture of the screen</source>
        <translation>A imagem da tela</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Built</source>
        <translation>Compilado</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Avisos de licença</translation>
    </message>
    <message>
        <source>Visit</source>
        <translation>Visite</translation>
    </message>
    <message>
        <source>for updates and documentation.</source>
        <translation>para atualizações e documentação.</translation>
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
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Rolagem automática</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Registrar em arquivo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Salvar em arquivo</translation>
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
        <translation>Gerar OTP agora</translation>
    </message>
    <message>
        <source>Copy OTP to clipboard</source>
        <translation>Copiar OTP para a área de transferência</translation>
    </message>
    <message>
        <source>Refresh / generate new OTP automatically</source>
        <translation>Atualizar / gerar novo OTP automaticamente</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Exibir</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Configuração</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Quits the application</source>
        <translation>Encerra o aplicativo</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
</context>
<context>
    <name>frmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Settings pages</source>
        <translation>Páginas de configurações</translation>
    </message>
    <message>
        <source>TOTP</source>
        <translation>TOTP</translation>
    </message>
    <message>
        <source>Password (base32)</source>
        <translation>Senha (base32)</translation>
    </message>
    <message>
        <source>Store password in settings file (protected)</source>
        <translation>Salvar a senha no arquivo de configurações (protegida)</translation>
    </message>
    <message>
        <source>Scan QR code</source>
        <translation>Ler código QR</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Window always on top</source>
        <translation>Janela sempre em primeiro plano</translation>
    </message>
    <message>
        <source>Show an icon in the system tray</source>
        <translation>Mostrar um ícone na bandeja do sistema</translation>
    </message>
    <message>
        <source>Start with the desktop session</source>
        <translation>Iniciar com a sessão da área de trabalho</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>Registrar em arquivo</translation>
    </message>
    <message>
        <source>Visible (buffered) log lines in log window:</source>
        <translation>Linhas de registro visíveis (em buffer) na janela de registro:</translation>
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
        <translation>Atalho para copiar o código:</translation>
    </message>
    <message>
        <source>Clear the copied code from the clipboard after</source>
        <translation>Apagar o código copiado da área de transferência após</translation>
    </message>
    <message>
        <source>Seconds until the copied code is cleared</source>
        <translation>Segundos até o código copiado ser apagado</translation>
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
        <translation>ventrask: nenhum código foi copiado: %1
</translation>
    </message>
</context>
</TS>
