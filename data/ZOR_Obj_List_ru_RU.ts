<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ZOR_Obj_List</name>
    <message>
        <source>Read the list %1 (lines: %2)</source>
        <translation>Прочитан список %1 (строк: %2)</translation>
    </message>
    <message>
        <source>Saved the list %1 (lines: %2)</source>
        <translation>Сохранён список %1 (строк: %2)</translation>
    </message>
    <message>
        <source>ZOR_Obj_List</source>
        <translation>ZOR_Obj_List</translation>
    </message>
    <message>
        <source>ZOR Object:</source>
        <translation>Объект ZOR:</translation>
    </message>
    <message>
        <source>Obj.Name</source>
        <translation>Имя объекта</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Object name or comment text&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Имя объекта или текст комментария&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>R.A.</source>
        <translation>П.в.</translation>
    </message>
    <message>
        <source>Decl.</source>
        <translation>Скл.</translation>
    </message>
    <message>
        <source>Epoch</source>
        <translation>Эпоха</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Clear coordinates form&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Очистить форму координат&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очист.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Obtain current offsets from ZOR&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Получить текущие смещения из ZOR&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>Взять</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>Смещения</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>A:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;= Corr.A*sin(Z)[&amp;quot;]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;= Попр.A*sin(Z)[&amp;quot;]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;= Corr.Z[&amp;quot;]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;= Попр.Z[&amp;quot;]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Obtain object coordinates from ZOR&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Получить координаты объекта из ZOR&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Get from ZOR</source>
        <translation>Взять из ZOR</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Stopping ZOR before next pointing&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Остановить ZOR перед следующим наведением&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Stopping ZOR</source>
        <translation>Стоп ZOR</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Store password for later usage&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Запомнить пароль для дальнейшей работы&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Уст.</translation>
    </message>
    <message>
        <source>Passwd&gt;</source>
        <translation>Пар.&gt;</translation>
    </message>
    <message>
        <source>For level &gt;=2</source>
        <translation>Для уровня &gt;=2</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;View password&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Показать пароль&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Sending object coordinates to ZOR&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Передать координаты объекта в ZOR&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send Object to ZOR</source>
        <translation>Передать в ZOR</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Starting ZOR pointing to this object&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Начать наведение ZOR на этот объект&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send and Point ZOR</source>
        <translation>Навести ZOR</translation>
    </message>
    <message>
        <source>ZOR state:</source>
        <translation>Состояние ZOR:</translation>
    </message>
    <message>
        <source>Passwd Level = ? </source>
        <translation>Уровень пароля = ? </translation>
    </message>
    <message>
        <source>ZOR Web-host name:</source>
        <translation>Веб-сервер ZOR:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Store Web-host name to interact with it&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Запомнить имя веб-сервера для работы с ним&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Сменить</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Окна</translation>
    </message>
    <message>
        <source>ObjList</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Помощь</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Clear list</source>
        <translation>Очистить список</translation>
    </message>
    <message>
        <source>Clear objects list</source>
        <translation>Очистить список объектов</translation>
    </message>
    <message>
        <source>Read and Add list</source>
        <translation>Прочитать и добавить список</translation>
    </message>
    <message>
        <source>Select .lst file, Read it and Add objects to list</source>
        <translation>Выбрать файл .lst, прочитать его и добавить объекты в список</translation>
    </message>
    <message>
        <source>Show/Hide ZOR_List</source>
        <translation>Показать/скрыть ZOR_List</translation>
    </message>
    <message>
        <source>Set ZOR_List visible or hidden</source>
        <translation>Сделать ZOR_List видимым или скрытым</translation>
    </message>
    <message>
        <source>Show/Hide ZOR_Sky</source>
        <translation>Показать/скрыть ZOR_Sky</translation>
    </message>
    <message>
        <source>Set ZOR_Sky visible or hidden</source>
        <translation>Сделать ZOR_Sky видимым или скрытым</translation>
    </message>
    <message>
        <source>Save list</source>
        <translation>Сохранить список</translation>
    </message>
    <message>
        <source>Save objects list to .lst file</source>
        <translation>Сохранить список объектов в файл .lst</translation>
    </message>
    <message>
        <source>Insert Object</source>
        <translation>Вставить объект</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Insert new object before current row&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Вставить новый объект перед текущей строкой&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Add Object</source>
        <translation>Добавить объект</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Append new object to the list end&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Добавить новый объект в конец списка&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Remove line</source>
        <translation>Удалить строку</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Remove current object or commen from list&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Удалить текущий объект или комментарий из списка&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Insert Comment</source>
        <translation>Вставить комментарий</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Use obj.name as comment string&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Использовать имя объекта как строку комментария&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>native Language</source>
        <translation>Родной язык</translation>
    </message>
    <message>
        <source>Switch to current system Language</source>
        <translation>Перейти на язык системы</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>О Qt</translation>
    </message>
    <message>
        <source>View as ZOR (or AllSky)</source>
        <translation>Вид как у ZOR (или всё небо)</translation>
    </message>
    <message>
        <source>A/Z Grid (or HA/Decl)</source>
        <translation>Сетка A/Z (или ЧУ/Скл.)</translation>
    </message>
    <message>
        <source>ZOR Visibility</source>
        <translation>Видимость ZOR</translation>
    </message>
    <message>
        <source>Wrong ZOR Web-host name!</source>
        <translation>Неверное имя веб-сервера ZOR!</translation>
    </message>
    <message>
        <source>Reply larger than %1 bytes</source>
        <translation>Ответ больше %1 байт</translation>
    </message>
    <message>
        <source>Passwd Level = %1 </source>
        <translation>Уровень пароля = %1 </translation>
    </message>
    <message>
        <source>HTTP error</source>
        <translation>Ошибка HTTP</translation>
    </message>
    <message>
        <source>Empty ZOR password!</source>
        <translation>Пустой пароль ZOR!</translation>
    </message>
    <message>
        <source>Wrong or Empty R.A.!</source>
        <translation>Неверное или пустое П.в.!</translation>
    </message>
    <message>
        <source>Wrong or Empty Decl.</source>
        <translation>Неверное или пустое Скл.</translation>
    </message>
    <message>
        <source>ZOR TCS Web-host: </source>
        <translation>Веб-сервер СУТ ZOR: </translation>
    </message>
    <message>
        <source>Night Vision</source>
        <translation>Ночной режим</translation>
    </message>
    <message>
        <source>The name is longer than the form holds: its first %1 of %2 characters are shown</source>
        <translation>Имя длиннее, чем вмещает форма: показаны его первые %1 из %2 символов</translation>
    </message>
    <message>
        <source>Read recovered list</source>
        <translation>Прочитать восстановленный список</translation>
    </message>
    <message>
        <source>The objects list has changes that are not saved.</source>
        <translation>В списке объектов есть несохранённые изменения.</translation>
    </message>
    <message>
        <source>A list not saved when the program was stopped can be read back: File &gt; Read recovered list</source>
        <translation>Список, не сохранённый при остановке программы, можно прочитать снова: Файл &gt; Прочитать восстановленный список</translation>
    </message>
    <message>
        <source>Moon and Planets</source>
        <translation>Луна и планеты</translation>
    </message>
    <message>
        <source>ZOR Tonight</source>
        <translation>ZOR: эта ночь</translation>
    </message>
    <message>
        <source>State %1 s ago</source>
        <translation>Состояние %1 с назад</translation>
    </message>
    <message>
        <source>State %1 min %2 s ago</source>
        <translation>Состояние %1 мин %2 с назад</translation>
    </message>
    <message>
        <source>State %1 h %2 min ago</source>
        <translation>Состояние %1 ч %2 мин назад</translation>
    </message>
    <message>
        <source>Link down since %1</source>
        <translation>Нет связи с %1</translation>
    </message>
    <message>
        <source>No state yet</source>
        <translation>Состояния ещё нет</translation>
    </message>
    <message>
        <source>No messages yet</source>
        <translation>Сообщений ещё не было</translation>
    </message>
    <message>
        <source>Computer clock differs from the telescope by %1</source>
        <translation>Часы компьютера расходятся с телескопом на %1</translation>
    </message>
    <message>
        <source>%1 h %2 min %3 s</source>
        <translation>%1 ч %2 мин %3 с</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 мин %2 с</translation>
    </message>
    <message>
        <source>In blind spot until %1 (%2)</source>
        <translation>У зенита (мёртвая зона) до %1 (%2)</translation>
    </message>
    <message>
        <source>Out of zone</source>
        <translation>Вне рабочей зоны</translation>
    </message>
    <message>
        <source>In zone for the next 24 h</source>
        <translation>В рабочей зоне ближайшие 24 ч</translation>
    </message>
    <message>
        <source>Enters blind spot at %1 (%2)</source>
        <translation>Войдёт в мёртвую зону у зенита в %1 (%2)</translation>
    </message>
    <message>
        <source>Leaves zone at %1 (%2)</source>
        <translation>Покинет рабочую зону в %1 (%2)</translation>
    </message>
    <message>
        <source>Keeps the list of observing targets, shows them on the visible sky with the telescope, and sends targets to the telescope control system&apos;s web service.</source>
        <translation>Ведёт список объектов наблюдения, показывает их на видимом небе вместе с телескопом и передаёт объекты веб-службе системы управления телескопом.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Показывает эту справку и завершает работу.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Показывает версию и завершает работу.</translation>
    </message>
    <message>
        <source>ZOR Find</source>
        <translation>Поиск ZOR</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Field %1°/min, azimuth %2°/s</source>
        <translation>Поле %1°/мин, азимут %2°/с</translation>
    </message>
    <message>
        <source>ZOR Night Log</source>
        <translation>Ночной журнал ZOR</translation>
    </message>
</context>
<context>
    <name>ZOR_about</name>
    <message>
        <source>About ZOR_Obj_List</source>
        <translation>О программе ZOR_Obj_List</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Автор</translation>
    </message>
    <message>
        <source>the ZOR software group</source>
        <translation>группа программного обеспечения ZOR</translation>
    </message>
    <message>
        <source>The application is designed for observations on the ZOR telescope.&lt;br&gt;</source>
        <translation>Программа предназначена для наблюдений на телескопе ZOR.&lt;br&gt;</translation>
    </message>
    <message>
        <source>Its main differences from all previously developed ones are: </source>
        <translation>Её главные отличия от всех разработанных ранее: </translation>
    </message>
    <message>
        <source>&lt;ul&gt;&lt;li&gt;It is developed on the basis of the widespread version of Qt5, which allows you to create (generate) versions of it for different versions of Windows and Linux.&lt;/li&gt;</source>
        <translation>&lt;ul&gt;&lt;li&gt;Она разработана на основе распространённой версии Qt5, что позволяет создавать (собирать) её варианты для разных версий Windows и Linux.&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;Does not use any special software interfaces to communicate with the ZOR automated control system, and it works over HTTP through the websites of servers on ZOR, which have CGI-supporting programs. I.e. does not require any special preparation of computer.&lt;/li&gt;</source>
        <translation>&lt;li&gt;Не использует никаких специальных программных интерфейсов для связи с автоматизированной системой управления ZOR и работает по HTTP через веб-сайты серверов ZOR, на которых есть CGI-программы. То есть не требует никакой специальной подготовки компьютера.&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;Implements the minimum necessary functions for observations on the telescope.&lt;/li&gt;</source>
        <translation>&lt;li&gt;Реализует минимально необходимые функции для наблюдений на телескопе.&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;Replicates the usual methods of convenient work with objects lists  in the well-established xxx.lst file format (as in previous programs).&lt;/li&gt;</source>
        <translation>&lt;li&gt;Повторяет привычные приёмы удобной работы со списками объектов в устоявшемся формате файлов xxx.lst (как в прежних программах).&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;At the same time, it implements the principle of graphical representation of objects in the sky (as in the program &lt;b&gt;&lt;i&gt;zor_list&lt;/i&gt;&lt;/b&gt;).&lt;/li&gt;</source>
        <translation>&lt;li&gt;Вместе с тем реализует принцип графического представления объектов на небе (как в программе &lt;b&gt;&lt;i&gt;zor_list&lt;/i&gt;&lt;/b&gt;).&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;Allows you to save space on the screen by scaling or completely hiding unused windows.&lt;/li&gt;</source>
        <translation>&lt;li&gt;Позволяет экономить место на экране, изменяя размер неиспользуемых окон или полностью скрывая их.&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;Uses Qt-internationalization (via Qt-Linguist) to switch the application interface to the national language. At the moment, the Russian language is implemented for Russified OS.&lt;/li&gt;</source>
        <translation>&lt;li&gt;Использует интернационализацию Qt (через Qt-Linguist) для перевода интерфейса программы на национальный язык. Сейчас реализован русский язык для русифицированных ОС.&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;It has the detailed internal description of the application called from the menu in the form of a separate window. Also in English and the national (now Russian) language.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;li&gt;Имеет подробное встроенное описание программы, вызываемое из меню в виде отдельного окна. Также на английском и национальном (сейчас русском) языке.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>версия %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;The sky catalogue is converted from the d3-celestial package, version 0.7.35, BSD-3-Clause licence.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Каталог неба сделан из пакета d3-celestial версии 0.7.35, лицензия BSD-3-Clause.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>ZOR_find</name>
    <message>
        <source>ZOR Find</source>
        <translation>Поиск ZOR</translation>
    </message>
    <message>
        <source>By name</source>
        <translation>По имени</translation>
    </message>
    <message>
        <source>Vega, alf Lyr, HD 172167, M 31, NGC 224 …</source>
        <translation>Вега, alf Lyr, HD 172167, M 31, NGC 224 …</translation>
    </message>
    <message>
        <source>Stars near the telescope</source>
        <translation>Звёзды рядом с телескопом</translation>
    </message>
    <message>
        <source>magnitudes</source>
        <translation>звёздные величины</translation>
    </message>
    <message>
        <source>within</source>
        <translation>в пределах</translation>
    </message>
    <message>
        <source>To Form</source>
        <translation>В форму</translation>
    </message>
    <message>
        <source>Insert to List</source>
        <translation>Вставить в список</translation>
    </message>
    <message>
        <source>Cannot read the sky catalogue %1</source>
        <translation>Не удаётся прочитать каталог неба %1</translation>
    </message>
    <message>
        <source>, %1° away, Z = %2°</source>
        <translation>, в %1°, Z = %2°</translation>
    </message>
    <message>
        <source>star</source>
        <translation>звезда</translation>
    </message>
    <message>
        <source>galaxy</source>
        <translation>галактика</translation>
    </message>
    <message>
        <source>spiral galaxy</source>
        <translation>спиральная галактика</translation>
    </message>
    <message>
        <source>lenticular galaxy</source>
        <translation>линзообразная галактика</translation>
    </message>
    <message>
        <source>dwarf spheroidal galaxy</source>
        <translation>карликовая сфероидальная галактика</translation>
    </message>
    <message>
        <source>elliptical galaxy</source>
        <translation>эллиптическая галактика</translation>
    </message>
    <message>
        <source>irregular galaxy</source>
        <translation>неправильная галактика</translation>
    </message>
    <message>
        <source>group of galaxies</source>
        <translation>группа галактик</translation>
    </message>
    <message>
        <source>open cluster</source>
        <translation>рассеянное скопление</translation>
    </message>
    <message>
        <source>globular cluster</source>
        <translation>шаровое скопление</translation>
    </message>
    <message>
        <source>planetary nebula</source>
        <translation>планетарная туманность</translation>
    </message>
    <message>
        <source>bright nebula</source>
        <translation>светлая туманность</translation>
    </message>
    <message>
        <source>dark nebula</source>
        <translation>тёмная туманность</translation>
    </message>
    <message>
        <source>reflection nebula</source>
        <translation>отражательная туманность</translation>
    </message>
    <message>
        <source>emission nebula</source>
        <translation>эмиссионная туманность</translation>
    </message>
    <message>
        <source>star-forming region</source>
        <translation>область звездообразования</translation>
    </message>
    <message>
        <source>supernova remnant</source>
        <translation>остаток сверхновой</translation>
    </message>
    <message>
        <source>R.A. %1, Decl. %2 (J2000); %3</source>
        <translation>П.в. %1, скл. %2 (J2000); %3</translation>
    </message>
    <message>
        <source>, magnitude %1</source>
        <translation>, звёздная величина %1</translation>
    </message>
    <message>
        <source>Now A = %1°, Z = %2°</source>
        <translation>Сейчас A = %1°, Z = %2°</translation>
    </message>
</context>
<context>
    <name>ZOR_help</name>
    <message>
        <source>ZOR_Obj_List manual</source>
        <translation>Руководство ZOR_Obj_List</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>To the beginning</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>^</source>
        <translation>^</translation>
    </message>
</context>
<context>
    <name>ZOR_list</name>
    <message>
        <source>ZOR List</source>
        <translation>Список ZOR</translation>
    </message>
    <message>
        <source>         LIst of observational objects.</source>
        <translation>         Список объектов.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Clear objects list&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Очистить список объектов&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Clear list</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Select .lst file, Read it and Add objects to list&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Выбрать файл .lst, прочитать его и добавить объекты в список&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Read .lst file</source>
        <translation>Читать .lst</translation>
    </message>
    <message>
        <source>Choose objects list file</source>
        <translation>Выберите файл списка объектов</translation>
    </message>
    <message>
        <source>All files(*.*)</source>
        <translation>Все файлы(*.*)</translation>
    </message>
    <message>
        <source>Cannot read the objects list</source>
        <translation>Не удаётся прочитать список объектов</translation>
    </message>
    <message>
        <source>Cannot save the objects list</source>
        <translation>Не удаётся сохранить список объектов</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ZOR_log_model</name>
    <message>
        <source>Program started</source>
        <translation>Программа запущена</translation>
    </message>
    <message>
        <source>Program stopped</source>
        <translation>Программа остановлена</translation>
    </message>
    <message>
        <source>Web host set</source>
        <translation>Задан веб-сервер</translation>
    </message>
    <message>
        <source>Send Object to ZOR</source>
        <translation>Передать в ZOR</translation>
    </message>
    <message>
        <source>Send and Point ZOR</source>
        <translation>Навести ZOR</translation>
    </message>
    <message>
        <source>Stopping ZOR</source>
        <translation>Стоп ZOR</translation>
    </message>
    <message>
        <source>Get from ZOR</source>
        <translation>Взять из ZOR</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Password level</source>
        <translation>Уровень пароля</translation>
    </message>
    <message>
        <source>Link down</source>
        <translation>Связь потеряна</translation>
    </message>
    <message>
        <source>Link back</source>
        <translation>Связь восстановлена</translation>
    </message>
    <message>
        <source>Clock differs from the telescope</source>
        <translation>Часы расходятся с телескопом</translation>
    </message>
    <message>
        <source>Clock agrees with the telescope</source>
        <translation>Часы согласны с телескопом</translation>
    </message>
    <message>
        <source>List read</source>
        <translation>Список прочитан</translation>
    </message>
    <message>
        <source>List saved</source>
        <translation>Список сохранён</translation>
    </message>
    <message>
        <source>Program ended without stopping</source>
        <translation>Программа завершилась без остановки</translation>
    </message>
    <message>
        <source>: accepted</source>
        <translation>: принята</translation>
    </message>
    <message>
        <source>: refused</source>
        <translation>: отклонена</translation>
    </message>
    <message>
        <source>: failed</source>
        <translation>: не удалась</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Местное время</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>LST</source>
        <translation>Зв. время</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>A, °</source>
        <translation>A, °</translation>
    </message>
    <message>
        <source>Z, °</source>
        <translation>Z, °</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
</context>
<context>
    <name>ZOR_log_report_model</name>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(без имени)</translation>
    </message>
    <message>
        <source>never</source>
        <translation>ни разу</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>First pointed</source>
        <translation>Впервые наведён</translation>
    </message>
    <message>
        <source>Pointings</source>
        <translation>Наведений</translation>
    </message>
    <message>
        <source>Tracked</source>
        <translation>Сопровождался</translation>
    </message>
    <message>
        <source>In the zone</source>
        <translation>В зоне</translation>
    </message>
</context>
<context>
    <name>ZOR_log_window</name>
    <message>
        <source>ZOR Night Log</source>
        <translation>Ночной журнал ZOR</translation>
    </message>
    <message>
        <source>Night of</source>
        <translation>Ночь с</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Save as CSV</source>
        <translation>Сохранить в CSV</translation>
    </message>
    <message>
        <source>No events this night.</source>
        <translation>В эту ночь событий нет.</translation>
    </message>
    <message>
        <source>From %1 to %2; commands refused: %3; link down for %4 in all.</source>
        <translation>С %1 до %2; отклонено команд: %3; связи не было всего %4.</translation>
    </message>
    <message>
        <source>Save the night log as CSV</source>
        <translation>Сохранить ночной журнал в CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Cannot save the night log</source>
        <translation>Не удалось сохранить ночной журнал</translation>
    </message>
</context>
<context>
    <name>ZOR_night_log</name>
    <message>
        <source>The night log was damaged: it was moved to %1 and a new one begun</source>
        <translation>Ночной журнал был повреждён: он перемещён в %1, начат новый</translation>
    </message>
    <message>
        <source>Cannot write the night log %1: %2</source>
        <translation>Не удаётся записать ночной журнал %1: %2</translation>
    </message>
</context>
<context>
    <name>ZOR_plan</name>
    <message>
        <source>ZOR Visibility</source>
        <translation>Видимость ZOR</translation>
    </message>
    <message>
        <source>Local time, %1</source>
        <translation>Местное время, %1</translation>
    </message>
    <message>
        <source>Not available: the epoch or the date is outside the years the models hold for</source>
        <translation>Недоступно: эпоха или дата вне лет, для которых верны модели</translation>
    </message>
    <message>
        <source>; Moon %1 % lit, below the horizon until %2</source>
        <translation>; Луна освещена на %1 %, под горизонтом до %2</translation>
    </message>
    <message>
        <source>; Moon %1 % lit, below the horizon</source>
        <translation>; Луна освещена на %1 %, под горизонтом</translation>
    </message>
    <message>
        <source>; Moon %1° away, %2 % lit, up until %3</source>
        <translation>; Луна в %1° от объекта, освещена на %2 %, над горизонтом до %3</translation>
    </message>
    <message>
        <source>; Moon %1° away, %2 % lit, up throughout</source>
        <translation>; Луна в %1° от объекта, освещена на %2 %, всё это время над горизонтом</translation>
    </message>
    <message>
        <source>Moon at %1, %2 % lit: Z = %3°</source>
        <translation>Луна в %1, освещена на %2 %: Z = %3°</translation>
    </message>
    <message>
        <source>dashed: the Moon, %1 % lit</source>
        <translation>пунктир: Луна, освещена на %1 %</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>sidereal time from the telescope</source>
        <translation>звёздное время телескопа</translation>
    </message>
    <message>
        <source>sidereal time from this computer&apos;s clock and time zone</source>
        <translation>звёздное время по часам и часовому поясу этого компьютера</translation>
    </message>
    <message>
        <source>Zenith distance, degrees</source>
        <translation>Зенитное расстояние, градусы</translation>
    </message>
    <message>
        <source>Select an object in the list or on the sky</source>
        <translation>Выберите объект в списке или на небе</translation>
    </message>
    <message>
        <source>%1, sidereal time %2: Z = %3°</source>
        <translation>%1, звёздное время %2: Z = %3°</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <translation>через %1 мин</translation>
    </message>
    <message>
        <source>in %1 h %2 min</source>
        <translation>через %1 ч %2 мин</translation>
    </message>
    <message>
        <source>Within 5° of the zenith until %1 (%2): the telescope cannot follow it now</source>
        <translation>В пределах 5° от зенита до %1 (%2): сейчас телескоп не может вести объект</translation>
    </message>
    <message>
        <source>In the zone throughout the next 24 hours</source>
        <translation>В рабочей зоне все ближайшие 24 часа</translation>
    </message>
    <message>
        <source>Within 5° of the zenith from %1 to %2: the telescope cannot follow it then</source>
        <translation>В пределах 5° от зенита с %1 до %2: в это время телескоп не может вести объект</translation>
    </message>
    <message>
        <source>In the zone now; leaves it at %1 (%2), sinking below 80°</source>
        <translation>Сейчас в рабочей зоне; покинет её в %1 (%2), опустившись ниже 80°</translation>
    </message>
    <message>
        <source>Enters the zone at %1 (%2)</source>
        <translation>Войдёт в рабочую зону в %1 (%2)</translation>
    </message>
    <message>
        <source>Not in the zone in the next 24 hours</source>
        <translation>Не войдёт в рабочую зону в ближайшие 24 часа</translation>
    </message>
    <message>
        <source>%1, %2 min ago</source>
        <translation>%1, %2 мин назад</translation>
    </message>
    <message>
        <source>%1, %2 h ago</source>
        <translation>%1, %2 ч назад</translation>
    </message>
    <message>
        <source>Plot:</source>
        <translation>График:</translation>
    </message>
    <message>
        <source>Zenith distance</source>
        <translation>Зенитное расстояние</translation>
    </message>
    <message>
        <source>Airmass</source>
        <translation>Воздушная масса</translation>
    </message>
    <message>
        <source>Parallactic angle</source>
        <translation>Параллактический угол</translation>
    </message>
    <message>
        <source>Field rotation rate</source>
        <translation>Скорость вращения поля</translation>
    </message>
    <message>
        <source>Parallactic angle, degrees</source>
        <translation>Параллактический угол, градусы</translation>
    </message>
    <message>
        <source>Field rotation, degrees per minute</source>
        <translation>Вращение поля, градусы в минуту</translation>
    </message>
    <message>
        <source>%1, sidereal time %2: airmass %3</source>
        <translation>%1, звёздное время %2: воздушная масса %3</translation>
    </message>
    <message>
        <source>%1, sidereal time %2: q = %3°</source>
        <translation>%1, звёздное время %2: q = %3°</translation>
    </message>
    <message>
        <source>%1, sidereal time %2: field rotation %3°/min</source>
        <translation>%1, звёздное время %2: вращение поля %3°/мин</translation>
    </message>
</context>
<context>
    <name>ZOR_sky</name>
    <message>
        <source>ZOR Sky</source>
        <translation>Небо ZOR</translation>
    </message>
    <message>
        <source>Name = </source>
        <translation>Имя = </translation>
    </message>
    <message>
        <source>R.A. = </source>
        <translation>П.в. = </translation>
    </message>
    <message>
        <source>Decl. = </source>
        <translation>Скл. = </translation>
    </message>
    <message>
        <source>Epoch = </source>
        <translation>Эпоха = </translation>
    </message>
    <message>
        <source>A = </source>
        <translation>A = </translation>
    </message>
    <message>
        <source>Z = </source>
        <translation>Z = </translation>
    </message>
    <message>
        <source>Mercury</source>
        <translation>Меркурий</translation>
    </message>
    <message>
        <source>Venus</source>
        <translation>Венера</translation>
    </message>
    <message>
        <source>Mars</source>
        <translation>Марс</translation>
    </message>
    <message>
        <source>Jupiter</source>
        <translation>Юпитер</translation>
    </message>
    <message>
        <source>Saturn</source>
        <translation>Сатурн</translation>
    </message>
    <message>
        <source>Uranus</source>
        <translation>Уран</translation>
    </message>
    <message>
        <source>Neptune</source>
        <translation>Нептун</translation>
    </message>
</context>
<context>
    <name>ZOR_tonight</name>
    <message>
        <source>ZOR Tonight</source>
        <translation>ZOR: эта ночь</translation>
    </message>
    <message>
        <source>only observable in the next 12 h in darkness</source>
        <translation>только наблюдаемые в темноте в ближайшие 12 ч</translation>
    </message>
    <message>
        <source>Search by name</source>
        <translation>Поиск по имени</translation>
    </message>
    <message>
        <source>Save as CSV</source>
        <translation>Сохранить в CSV</translation>
    </message>
    <message>
        <source>Computing %p %</source>
        <translation>Вычисление %p %</translation>
    </message>
    <message>
        <source>Save the table as CSV</source>
        <translation>Сохранить таблицу в CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Cannot save the table</source>
        <translation>Не удаётся сохранить таблицу</translation>
    </message>
    <message>
        <source>Targets in the zone by least time left, then those entering it by entry time, then the rest</source>
        <translation>Объекты в зоне по оставшемуся времени, затем входящие в зону по времени входа, затем остальные</translation>
    </message>
    <message>
        <source>Now and next</source>
        <translation>Сейчас и далее</translation>
    </message>
</context>
<context>
    <name>ZOR_tonight_model</name>
    <message>
        <source>in zone</source>
        <translation>в зоне</translation>
    </message>
    <message>
        <source>blind spot</source>
        <translation>мёртвая зона</translation>
    </message>
    <message>
        <source>too low</source>
        <translation>слишком низко</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>недоступно</translation>
    </message>
    <message>
        <source>24 h or more</source>
        <translation>24 ч и более</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>R.A.</source>
        <translation>П.в.</translation>
    </message>
    <message>
        <source>Decl.</source>
        <translation>Скл.</translation>
    </message>
    <message>
        <source>Z now</source>
        <translation>Z сейчас</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Сейчас</translation>
    </message>
    <message>
        <source>Enters zone</source>
        <translation>Вход в зону</translation>
    </message>
    <message>
        <source>Leaves zone</source>
        <translation>Выход из зоны</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>Осталось</translation>
    </message>
    <message>
        <source>Culmination</source>
        <translation>Кульминация</translation>
    </message>
    <message>
        <source>Z at culmination</source>
        <translation>Z в кульминации</translation>
    </message>
    <message>
        <source>Dark min</source>
        <translation>Мин. темноты</translation>
    </message>
    <message>
        <source>Moon away</source>
        <translation>До Луны</translation>
    </message>
    <message>
        <source>Moon lit</source>
        <translation>Фаза Луны</translation>
    </message>
    <message>
        <source>%1°/s</source>
        <translation>%1°/с</translation>
    </message>
    <message>
        <source>Airmass</source>
        <translation>Возд. масса</translation>
    </message>
    <message>
        <source>Least airmass</source>
        <translation>Мин. возд. масса</translation>
    </message>
    <message>
        <source>Least airmass at</source>
        <translation>Время мин. массы</translation>
    </message>
    <message>
        <source>Par. angle</source>
        <translation>Паралл. угол</translation>
    </message>
    <message>
        <source>Max az. speed</source>
        <translation>Макс. скор. A</translation>
    </message>
</context>
</TS>
